#include "machine/dos/environment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

#include "machine/dos/companions_directory.h"
#include "machine/dos/files.h"
#include "temp_drive.h"

namespace machine::dos {
namespace {

class Environment : public testing::TempDriveTest {
 protected:
  void SetUp() override {
    TempDriveTest::SetUp();
    Save("PATH", saved_path_);
    Save("COMSPEC", saved_comspec_);
    MakeDirectories("bin");
    MakeDirectories("Tools");
  }

  void TearDown() override {
    Restore("PATH", saved_path_);
    Restore("COMSPEC", saved_comspec_);
    unsetenv("VAULTIX_TEST_VARIABLE");
    TempDriveTest::TearDown();
    ResetEnvironment();
  }

  static void Save(const char* name, std::optional<std::string>& slot) {
    if (const char* value = std::getenv(name)) slot = value;
  }
  static void Restore(const char* name, const std::optional<std::string>& slot) {
    if (slot) {
      setenv(name, slot->c_str(), 1);
    } else {
      unsetenv(name);
    }
  }

  // Takes the host environment afresh, as a program starting with it would.
  static void Start() {
    ResetDrives();
    ResetEnvironment();
  }

  static std::optional<std::string> ChildValue(std::string_view name) {
    std::string prefix = std::string(name) + "=";
    for (const std::string& entry : ChildEnvironment()) {
      if (entry.compare(0, prefix.size(), prefix) == 0) return entry.substr(prefix.size());
    }
    return std::nullopt;
  }

  static std::string CompanionsInDosForm() { return DosPathOf(detail::CompanionsDirectory()).value; }

  std::optional<std::string> saved_path_;
  std::optional<std::string> saved_comspec_;
};

TEST_F(Environment, PathIsTheHostPathInDosFormThenTheCompanions) {
  setenv("PATH", (Host("bin") + ":relative/dir::" + Host("Tools")).c_str(), 1);
  Start();
  EXPECT_EQ(GetEnvironment("PATH"), "D:\\BIN;D:\\TOOLS;" + CompanionsInDosForm());
}

TEST_F(Environment, PathLeavesOutWhatNoDriveReaches) {
  setenv("DOS_DRIVE_C", "", 1);  // only D: is left
  setenv("PATH", ("/usr/bin:" + Host("bin")).c_str(), 1);
  Start();
  std::string expected = "D:\\BIN";
  if (DosPathOf(detail::CompanionsDirectory()).ok()) expected += ";" + CompanionsInDosForm();
  EXPECT_EQ(GetEnvironment("PATH"), expected);
}

TEST_F(Environment, ComspecDefaultsToTheCompanionInterpreter) {
  unsetenv("COMSPEC");
  Start();
  EXPECT_EQ(GetEnvironment("COMSPEC"), CompanionsInDosForm() + "\\COMMAND.COM");
  EXPECT_EQ(ChildValue("COMSPEC"), detail::CompanionsDirectory() + "/COMMAND.COM");
}

TEST_F(Environment, ComspecInDosFormIsKeptAndAHostPathConverted) {
  setenv("COMSPEC", "C:\\DOS\\COMMAND.COM", 1);
  Start();
  EXPECT_EQ(GetEnvironment("COMSPEC"), "C:\\DOS\\COMMAND.COM");
  setenv("COMSPEC", Host("Tools/shell").c_str(), 1);
  Start();
  EXPECT_EQ(GetEnvironment("COMSPEC"), "D:\\TOOLS\\SHELL");
  EXPECT_EQ(ChildValue("COMSPEC"), Host("Tools/shell"));
}

TEST_F(Environment, ChildrenGetTheChangesInHostForm) {
  setenv("PATH", (Host("bin") + ":/no/such/dir/anywhere").c_str(), 1);
  setenv("VAULTIX_TEST_VARIABLE", "host", 1);
  Start();
  // An unchanged PATH reaches the child exactly as the host gave it.
  EXPECT_EQ(ChildValue("PATH"), Host("bin") + ":/no/such/dir/anywhere");

  SetEnvironment("PATH", "D:\\TOOLS;D:\\MISSING\\DEEPER;\\BIN");
  SetEnvironment("VAULTIX_TEST_VARIABLE", "");
  SetEnvironment("NEWVAR", "value");
  EXPECT_EQ(GetEnvironment("VAULTIX_TEST_VARIABLE"), std::nullopt);
  EXPECT_EQ(GetEnvironment("NEWVAR"), "value");
  EXPECT_EQ(ChildValue("PATH"), Host("Tools") + ":" + Host("bin"));
  EXPECT_EQ(ChildValue("VAULTIX_TEST_VARIABLE"), std::nullopt);
  EXPECT_EQ(ChildValue("NEWVAR"), "value");
  EXPECT_EQ(std::getenv("NEWVAR"), nullptr);  // the host environment itself is untouched
}

}  // namespace
}  // namespace machine::dos
