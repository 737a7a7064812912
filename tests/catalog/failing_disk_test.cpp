// Sort Directory and Add Descriptions run with each of their host calls failing in
// turn (a full disk, a broken one, a refused one): the catalog is left as it was or
// as the whole command makes it, no work file of the change stays behind, and a run
// that met the failure tells the user instead of ending as if all went well.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "catalog/commands.h"
#include "catalog/current_catalog.h"
#include "machine/console/headless.h"
#include "machine/console/key_codes.h"
#include "machine/console/session.h"
#include "platform/screen.h"
#include "tests/catalog/catalog_fixture.h"
#include "tests/catalog/failing_disk.h"
#include "tests/support/dos_sandbox.h"
#include "tests/support/failing_host_calls.h"

namespace catalog {
namespace {

namespace fs = std::filesystem;
using fixture::Join;
using fixture::Record;
using fixture::DropPendingKeys;
using fixture::Ending;
using fixture::ExpectFailureTold;
using fixture::RunCommand;
using fixture::RunSeen;
using fixture::StrayFilesOfData;

// A catalog of three records, two of one name, out of order.
class FailingDiskCatalog : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    CommandLineParameter = "CAT";
    CurrentDataName = "DATA\\CAT";
    Restore();
  }
  void TearDown() override {
    CommandLineParameter.clear();
    CurrentDataName.clear();
  }
  void Restore() const {
    fs::remove_all(sandbox_.Host("DATA"));
    sandbox_.WriteFile("DATA/CAT.DTA", kBefore);
    sandbox_.WriteFile("DATA/CAT.IND", kIndex);
  }
  std::string Data() const { return sandbox_.ReadFile("DATA/CAT.DTA"); }
  void ExpectIndexAndNoStrayFile(int n) const {
    EXPECT_EQ(sandbox_.ReadFile("DATA/CAT.IND"), kIndex) << "call " << n;
    const std::set<std::string> stray = StrayFilesOfData(sandbox_.Host("DATA"));
    EXPECT_TRUE(stray.empty()) << "call " << n << " left " << *stray.begin();
  }

  const std::string kZed = Record("ZED.TXT ", 3, "", 0);
  const std::string kAlpha = Record("ALPHA.TXT ", 1, "", 0);
  const std::string kAlphaAgain = Record("ALPHA.TXT ", 2, "kept", 0);
  const std::string kBefore = Join({kZed, kAlpha, kAlphaAgain});
  const std::string kIndex = fixture::Title("Monday");
  test_support::DosSandbox sandbox_;
};

TEST_P(FailingDiskCatalog, SortDirectoryLeavesTheOldOrTheSortedCatalogAndSaysSo) {
  const std::string sorted = Join({kAlphaAgain, kZed});
  test_support::EveryHostCallFailing(
      GetParam(), [this] { Restore(); }, [] { return RunCommand(SortCatalog); },
      [&](int n, bool failed, const RunSeen& seen) {
        const std::string now = Data();
        EXPECT_TRUE(now == kBefore || now == sorted) << "call " << n << " (" << seen.text << ")";
        ExpectIndexAndNoStrayFile(n);
        if (!failed) {
          EXPECT_EQ(seen.ending, Ending::kDone) << seen.text;
          EXPECT_EQ(now, sorted);
          return;
        }
        ExpectFailureTold(seen, now == sorted, n);
      });
}

// Each answer is written into its record as it is given: a run that fails keeps
// the answers given before the failure, each record whole.
TEST_P(FailingDiskCatalog, AddDescriptionsKeepsEachAnswerWholeAndSaysSo) {
  const auto described = [this](int answers) {
    std::string bytes = kBefore;
    if (answers >= 1) bytes.replace(0, kCatalogRecordSize, Record("ZED.TXT ", 3, "last letter", 0));
    if (answers >= 3) bytes.replace(2 * kCatalogRecordSize, kCatalogRecordSize, Record("ALPHA.TXT ", 2, "first", 0));
    return bytes;
  };
  const auto answer = [] {
    for (const char* text : {"last letter", "", "first"}) {
      machine::headless::QueueText(text);
      machine::headless::QueueKey(machine::key::kEnter);
    }
  };
  test_support::EveryHostCallFailing(
      GetParam(),
      [&] {
        Restore();
        DropPendingKeys();
        answer();
      },
      [] {
        RunSeen seen = RunCommand(AddDescriptions);
        // A message taken down by the next answer's first key ends the command early.
        if (seen.ending == Ending::kDone && machine::headless::PendingKeys() > 0) {
          seen = {Ending::kMessage, "(a message, taken down by a key)"};
        }
        return seen;
      },
      [&](int n, bool failed, const RunSeen& seen) {
        const std::string now = Data();
        EXPECT_TRUE(now == described(0) || now == described(1) || now == described(3))
            << "call " << n << " (" << seen.text << ")";
        ExpectIndexAndNoStrayFile(n);
        if (!failed) {
          EXPECT_EQ(seen.ending, Ending::kDone) << seen.text;
          EXPECT_EQ(now, described(3));
          return;
        }
        ExpectFailureTold(seen, now == described(3), n);
      });
}

INSTANTIATE_TEST_SUITE_P(EachHostFailure, FailingDiskCatalog, ::testing::ValuesIn(test_support::kHostFailures),
                         test_support::HostFailureName);

}  // namespace
}  // namespace catalog
