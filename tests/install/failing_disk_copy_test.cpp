// The installer's copies run with each host call of the command interpreter that
// makes them failing in turn (a full disk, a broken one, a refused one): each file
// of the target is the one installed before or the diskette's whole, nothing else
// is left in the target, and a run that did not install every file shows the copy
// error and never the success.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "install/driver.h"
#include "install_fixture.h"
#include "tests/support/failing_host_calls.h"

namespace install {
namespace {

namespace fs = std::filesystem;
namespace key = machine::key;
namespace headless = machine::headless;

struct TargetFile {
  std::string name;
  std::string on_diskette;
  std::string before;  // in the target before the run; empty: none
};

// An earlier file of the same size as the new one, which a size alone cannot tell
// from it, and a new file of several of the interpreter's blocks.
const std::vector<TargetFile> kFiles = {
    {"VAULTIX.CFG", "C:\\TAPE\r\nnew\r\n", "C:\\TAPE\r\nold\r\n"},
    {"VAULTIX.EXE", std::string(150000, 'x') + "end", ""},
};

class FailingDiskCopy : public install::testing::InstallRun, public ::testing::WithParamInterface<int> {
 protected:
  void Prepare() const {
    fs::remove_all(target_->Host("TAPE"));
    for (const TargetFile& file : kFiles) {
      diskette_->MakeFile(file.name, file.on_diskette);
      if (!file.before.empty()) target_->MakeFile("TAPE/" + file.name, file.before);
    }
  }

  // The path, "...already exists. Continue?"; then the copy error box or the
  // question after the success waits for a key.
  static std::string RunInstall() {
    try {
      Install({key::kEnter, key::kEnter});
    } catch (const headless::KeysExhausted&) {
    }
    return Screen();
  }
};

TEST_P(FailingDiskCopy, EachFileIsTheOldOrTheWholeNewOneAndAFailedCopyIsShown) {
  SetEntries({{kFiles[0].name}, {kFiles[1].name}});
  int shown = 0;
  const int calls = test_support::EveryChildHostCallFailing(
      GetParam(), [this] { Prepare(); }, [] { return RunInstall(); },
      [&](int n, bool failed, const std::string& screen) {
        SCOPED_TRACE("call " + std::to_string(n));
        bool all_new = true;
        for (const TargetFile& file : kFiles) {
          const fs::path path = target_->Host("TAPE/" + file.name);
          const std::string now = fs::exists(path) ? Contents(path) : "";
          EXPECT_TRUE(now == file.on_diskette || now == file.before) << file.name << ": " << now.size() << " bytes";
          all_new = all_new && now == file.on_diskette;
        }
        for (const auto& entry : fs::directory_iterator(target_->Host("TAPE"))) {
          const std::string name = entry.path().filename().string();
          EXPECT_TRUE(name == kFiles[0].name || name == kFiles[1].name) << "stray " << name;
        }
        const bool error_shown = screen.find("Error - Cannot copy") != std::string::npos;
        const bool success_shown = screen.find("Change To Application Directory") != std::string::npos;
        if (!failed) {
          EXPECT_TRUE(all_new && success_shown && !error_shown) << screen;
          return;
        }
        if (!all_new) EXPECT_TRUE(error_shown && !success_shown) << screen;
        shown += error_shown;
      });
  EXPECT_GT(calls, 5);
  EXPECT_GT(shown, 0);
}

INSTANTIATE_TEST_SUITE_P(EachHostFailure, FailingDiskCopy, ::testing::ValuesIn(test_support::kHostFailures),
                         test_support::HostFailureName);

}  // namespace
}  // namespace install
