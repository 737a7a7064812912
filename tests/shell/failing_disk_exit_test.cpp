// The exit clean-up run with each host call failing in turn, the program's own (the
// batch file, the lock, the searches) and those of the command interpreter that
// runs the batch: each work file is left whole or deleted, the catalog and the
// exported table stay, and a run that left a work file tells the user which and
// does not end with code 0.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "catalog/current_catalog.h"
#include "machine/console/headless.h"
#include "machine/console/key_codes.h"
#include "machine/console/session.h"
#include "machine/dos/environment.h"
#include "shell/exit_cleanup.h"
#include "tests/support/dos_sandbox.h"
#include "tests/support/failing_host_calls.h"

namespace {

namespace fs = std::filesystem;

// Host file and DOS name (as the message names it) of each work file the batch
// deletes, in the order of the batch.
const std::vector<std::pair<std::string, std::string>> kWorkFiles = {
    {"VAULTIX.111", "VAULTIX.111"}, {"VAULTIX.TXT", "VAULTIX.TXT"}, {"TAPESCH.TXT", "TAPESCH.TXT"},
    {"TAPETMP.BAT", "TAPETMP.BAT"}, {"DATA/TAPES.TXT", "DATA\\*.TXT"}};
const std::map<std::string, std::string> kKept = {{"DATA/TAPES.DTA", "catalog"}, {"DATA/TAPES.DBF", "table"}};

struct ExitSeen {
  bool ended = false;  // else a message waits for a key
  int exit_code = 0;
  std::string text;  // the message on row 24, or the run-time error report
};

ExitSeen RunExit() {
  try {
    shell::ExitCleanup();
  } catch (const machine::ProgramEnded& ended) {
    return {true, ended.exit_code, ended.report};
  } catch (const machine::headless::KeysExhausted&) {
    std::string row = machine::headless::TextAt(1, 24, 80);
    // The exit blanks the screen with character 255.
    row.erase(0, row.find_first_not_of(" \xFF"));
    row.erase(row.find_last_not_of(" \xFF") + 1);
    return {false, 0, row};
  }
  ADD_FAILURE() << "the exit returned";
  return {};
}

class FailingDiskExit : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override { catalog::CmsDirectory = "C:\\"; }
  void TearDown() override { catalog::CmsDirectory.clear(); }

  void Prepare() const {
    for (const auto& [host, dos] : kWorkFiles) sandbox_.WriteFile(host, "work " + host);
    for (const auto& [host, bytes] : kKept) sandbox_.WriteFile(host, bytes);
  }

  // Each row: every work file whole or gone, the kept files as they were, nothing
  // else but the batch and an empty lock file a failed removal left; a work file left
  // is named in the message or the run ended on a run-time error.
  void Check(int n, bool failed, const ExitSeen& seen) const {
    SCOPED_TRACE("call " + std::to_string(n) + ": " + seen.text);
    std::string left_names;
    for (const auto& [host, dos] : kWorkFiles) {
      if (!fs::exists(sandbox_.Host(host))) continue;
      EXPECT_EQ(sandbox_.ReadFile(host), "work " + host);
      left_names += " " + dos;
    }
    for (const auto& [host, bytes] : kKept) EXPECT_EQ(sandbox_.ReadFile(host), bytes) << host;
    for (const auto& entry : fs::recursive_directory_iterator(sandbox_.root())) {
      const std::string name = fs::relative(entry.path(), sandbox_.root()).generic_string();
      const bool work_file = std::ranges::any_of(kWorkFiles, [&](const auto& file) { return file.first == name; });
      if (name == "DATA" || name == "TAPEIT.BAT" || work_file || kKept.contains(name)) continue;
      EXPECT_TRUE(name == "VAULTIX.LCK" && fs::file_size(entry.path()) == 0) << "stray " << name;
    }
    if (!failed) {
      EXPECT_TRUE(left_names.empty()) << left_names;
      EXPECT_TRUE(seen.ended && seen.exit_code == 0);
      return;
    }
    if (left_names.empty()) {
      EXPECT_TRUE(seen.ended && seen.exit_code == 0) << "all deleted, yet an error";
    } else if (seen.ended) {
      EXPECT_NE(seen.exit_code, 0) << "left" << left_names << " and ended as if done";
      EXPECT_FALSE(seen.text.empty()) << "left" << left_names << " without a word";
    } else {
      EXPECT_EQ(seen.text, "Error - Can't delete" + left_names + "!");
    }
  }

  test_support::DosSandbox sandbox_;
};

TEST_P(FailingDiskExit, ItsOwnCallsLeaveEachWorkFileWholeOrGoneAndSaySo) {
  const int calls = test_support::EveryHostCallFailing(
      GetParam(), [this] { Prepare(); }, RunExit,
      [this](int n, bool failed, const ExitSeen& seen) { Check(n, failed, seen); });
  EXPECT_GT(calls, 10);
}

TEST_P(FailingDiskExit, TheInterpretersCallsLeaveEachWorkFileWholeOrGoneAndSaySo) {
  int told = 0;
  const int calls = test_support::EveryChildHostCallFailing(
      GetParam(), [this] { Prepare(); }, RunExit,
      [&](int n, bool failed, const ExitSeen& seen) {
        Check(n, failed, seen);
        told += !seen.ended;
      });
  EXPECT_GT(calls, 5);
  EXPECT_GT(told, 0) << "no failure of the interpreter left a work file";
}

INSTANTIATE_TEST_SUITE_P(EachHostFailure, FailingDiskExit, ::testing::ValuesIn(test_support::kHostFailures),
                         test_support::HostFailureName);

// With no interpreter to run the batch nothing is deleted: the message names every
// work file, stays until a key, and the program ends with code 1.
TEST(ExitCleanup, SaysWhichWorkFilesItCouldNotDeleteAndEndsWithCodeOne) {
  test_support::DosSandbox sandbox;
  sandbox.WriteFile("VAULTIX.TXT", "listing");
  sandbox.WriteFile("DATA/TAPES.TXT", "export");
  catalog::CmsDirectory = "C:\\";
  machine::dos::SetEnvironment("COMSPEC", "C:\\NOWHERE.COM");
  const ExitSeen waiting = RunExit();
  EXPECT_FALSE(waiting.ended);
  EXPECT_EQ(waiting.text, "Error - Can't delete VAULTIX.TXT DATA\\*.TXT!");
  machine::headless::QueueKey(machine::key::kEnter);
  const ExitSeen ended = RunExit();
  EXPECT_TRUE(ended.ended);
  EXPECT_EQ(ended.exit_code, 1);
  machine::dos::ResetEnvironment();
  catalog::CmsDirectory.clear();
}

}  // namespace
