// A fixture that maps drive D: to a fresh temporary directory and makes it the
// current drive, as a user's DOS_DRIVE_D setting and working directory would.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include "machine/dos/files.h"
#include "tests/support/scratch_directory.h"

namespace machine::dos::testing {

class TempDriveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_directory_ = std::filesystem::current_path();
    root_ = MakeTempDirectory();
    for (char letter = 'A'; letter <= 'Z'; ++letter) unsetenv(Variable(letter).c_str());
    setenv("DOS_DRIVE_D", root_.c_str(), 1);
    std::filesystem::current_path(root_);
    ResetDrives();
  }

  void TearDown() override {
    test_support::ExpectNoDosHandleLeftOpen();
    std::filesystem::current_path(previous_directory_);
    for (char letter = 'A'; letter <= 'Z'; ++letter) unsetenv(Variable(letter).c_str());
    std::filesystem::permissions(root_, std::filesystem::perms::owner_all);
    std::filesystem::remove_all(root_);
    ResetDrives();
  }

  static std::string Variable(char letter) { return std::string("DOS_DRIVE_") + letter; }

  static std::filesystem::path MakeTempDirectory() {
    // An 8.3 name, so that C: reaches it by its host path too.
    return test_support::MakeScratchDirectory("vd");
  }

  std::string Host(std::string_view relative) const { return (root_ / relative).string(); }

  void MakeFile(std::string_view relative, std::string_view contents = "") const {
    std::filesystem::create_directories((root_ / relative).parent_path());
    std::ofstream(root_ / relative, std::ios::binary) << contents;
  }

  void MakeDirectories(std::string_view relative) const {
    std::filesystem::create_directories(root_ / relative);
  }

  std::string HostContents(std::string_view relative) const {
    std::ifstream in(root_ / relative, std::ios::binary);
    std::stringstream contents;
    contents << in.rdbuf();
    return contents.str();
  }

  bool HostExists(std::string_view relative) const {
    return std::filesystem::exists(std::filesystem::symlink_status(root_ / relative));
  }

  std::filesystem::path root_;
  std::filesystem::path previous_directory_;
};

}  // namespace machine::dos::testing
