// A CMS directory with a catalog and a tape of tar volumes, for the tests that log
// the tape whole, killed or beside another program. A logging pass runs as from the
// command line: no question, and a message stops the pass at the key it waits for.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "catalog/catalog_lock.h"
#include "catalog/commands.h"
#include "catalog/current_catalog.h"
#include "index/store/database.h"
#include "machine/console/headless.h"
#include "machine/console/session.h"
#include "machine/dos/host_fs.h"
#include "tests/catalog/catalog_fixture.h"
#include "tests/support/dos_sandbox.h"

namespace catalog::fixture {

namespace fs = std::filesystem;

// Both files of a catalog, as bytes.
struct CatalogFiles {
  std::string data;
  std::string index;
  bool operator==(const CatalogFiles&) const = default;
};

// The catalog's two files and its path index as rows "title|path|type|size".
struct CatalogState {
  CatalogFiles files;
  std::vector<std::string> members;
  bool operator==(const CatalogState&) const = default;
};

class LoggingFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    catalog::CurrentDataName.clear();
    catalog::CommandLineParameter = "CAT";
    MakeVolume(1, "Monday", 'A', 700, {"DOS", "DOCS"});
    MakeVolume(2, "Tuesday", 'B', 700, {});
    MakeVolume(3, "Wednesday", 'C', 500, {});
    setenv("TAPE", sandbox_.Host("TAPE").c_str(), 1);
    // A catalog of an older tape: README.TXT, described, is on the new tape twice.
    before_ = {Join({Record("OLD.DAT ", 5, "", 0), Record("README.TXT ", 100, "kept", 0)}), Title("Old tape")};
    Restore(before_);
  }
  void TearDown() override {
    machine::dos::host::SetChangeHook(nullptr);
    unsetenv("TAPE");
    catalog::CommandLineParameter.clear();
  }

  // count files named after the volume's letter, SHARED.DAT, and a README.TXT of 100
  // bytes in each folder.
  void MakeVolume(int n, const std::string& title, char letter, int count, const std::vector<std::string>& folders) {
    const fs::path content = sandbox_.Host("CONTENT" + std::to_string(n));
    fs::create_directories(content);
    for (int k = 0; k < count; ++k) {
      std::ofstream(content / (std::string(1, letter) + std::to_string(1000 + k) + ".DAT")) << std::string(k % 7, 'x');
    }
    // On every volume, of another size: which record stays must not hang on the sort.
    std::ofstream(content / "SHARED.DAT") << std::string(10 * static_cast<std::size_t>(n), 's');
    for (const std::string& folder : folders) {
      fs::create_directories(content / folder);
      std::ofstream(content / folder / "README.TXT") << std::string(100, 'r');
    }
    fs::create_directories(sandbox_.Host("TAPE"));
    const std::string command = "tar --create --sort=name --file='" + sandbox_.Host("TAPE").string() + "/VOL" +
                                std::to_string(n) + ".TAR' --label='" + title + "' --directory='" +
                                content.string() + "' .";
    ASSERT_EQ(std::system(command.c_str()), 0);
  }

  CatalogFiles Now() const { return {sandbox_.ReadFile("DATA/CAT.DTA"), sandbox_.ReadFile("DATA/CAT.IND")}; }
  // The path index's members, sorted; none without a path index.
  std::vector<std::string> Members() const {
    std::vector<std::string> rows;
    const std::string path = sandbox_.Host("DATA/CAT.DB").string();
    if (!fs::exists(path)) return rows;
    index_store::Database database;
    EXPECT_TRUE(database.OpenReadOnly(path));
    index_store::Statement all(database,
                               "SELECT v.title, m.path, m.type, m.size FROM member m JOIN volume v ON v.id = m.volume");
    while (all.Next() == index_store::Statement::Step::kRow) {
      rows.push_back(std::string(all.Bytes(0)) + "|" + std::string(all.Bytes(1)) + "|" + std::string(all.Bytes(2)) +
                     "|" + std::to_string(all.Integer(3)));
    }
    std::sort(rows.begin(), rows.end());
    return rows;
  }
  CatalogState State() const { return {Now(), Members()}; }
  // The catalog as given and nothing else in DATA.
  void Restore(const CatalogFiles& files) const {
    fs::remove_all(sandbox_.Host("DATA"));
    sandbox_.WriteFile("DATA/CAT.DTA", files.data);
    sandbox_.WriteFile("DATA/CAT.IND", files.index);
  }

  // A whole pass in this process; false when it stopped at a message or ended.
  static bool LogTape() {
    catalog::CurrentDataName.clear();
    try {
      LogNewFiles();
      return true;
    } catch (const machine::headless::KeysExhausted&) {
    } catch (const machine::ProgramEnded&) {
    }
    return false;
  }

  // A pass in a child process, which SIGKILL ends just before its nth host call
  // that changes the disk; false when the pass ended before that call.
  static bool KilledAtCall(int n) {
    const pid_t child = fork();
    if (child == 0) {
      int calls = 0;
      machine::dos::host::SetChangeHook([&calls, n] {
        if (++calls == n) raise(SIGKILL);
      });
      LogTape();
      _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFSIGNALED(status);
  }

  // What the next writer finds once it holds the catalog.
  static void Settle() {
    CurrentDataName = "DATA\\CAT";
    EXPECT_TRUE(TakeCurrentCatalog().has_value());
  }

  // The host calls that change the disk, counted while the function runs.
  static int ChangingCallsOf(const std::function<void()>& run) {
    int calls = 0;
    machine::dos::host::SetChangeHook([&calls] { ++calls; });
    run();
    machine::dos::host::SetChangeHook(nullptr);
    return calls;
  }

  test_support::DosSandbox sandbox_;
  CatalogFiles before_;
};

// Runs command as a second program would, in a child process with a console of its
// own and no key to give, so that a message stops it where it waits. Gives the
// message (row 24 from column 20), "done" when the command returned, or "ended".
inline std::string InAnotherProgram(const std::function<void()>& command) {
  int result[2];
  if (pipe(result) != 0) return "no pipe";
  const pid_t child = fork();
  if (child == 0) {
    machine::dos::host::SetChangeHook(nullptr);
    machine::StartHeadless(3);
    std::string outcome = "done";
    try {
      command();
    } catch (const machine::headless::KeysExhausted&) {
      outcome = machine::headless::TextAt(20, 24, 61);
      outcome.erase(outcome.find_last_not_of(' ') + 1);
    } catch (...) {
      outcome = "ended";
    }
    const bool written = write(result[1], outcome.data(), outcome.size()) == static_cast<ssize_t>(outcome.size());
    _exit(written ? 0 : 1);
  }
  close(result[1]);
  std::string outcome;
  char buffer[256];
  for (ssize_t n; (n = read(result[0], buffer, sizeof buffer)) > 0;) outcome.append(buffer, static_cast<std::size_t>(n));
  close(result[0]);
  waitpid(child, nullptr, 0);
  return outcome;
}

}  // namespace catalog::fixture
