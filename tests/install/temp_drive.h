// A temporary host directory mapped as a DOS drive for one test, removed after it.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "machine/dos/files.h"
#include "tests/support/scratch_directory.h"

namespace install::testing {

class TempDrive {
 public:
  explicit TempDrive(char letter) : letter_(letter) {
    root_ = test_support::MakeScratchDirectory("in");
    variable_ = std::string("DOS_DRIVE_") + letter;
    setenv(variable_.c_str(), root_.c_str(), 1);
    std::filesystem::current_path(root_);
    machine::dos::ResetDrives();
  }
  ~TempDrive() {
    test_support::ExpectNoDosHandleLeftOpen();
    std::filesystem::current_path("/");
    unsetenv(variable_.c_str());
    machine::dos::ResetDrives();
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }
  TempDrive(const TempDrive&) = delete;
  TempDrive& operator=(const TempDrive&) = delete;

  // The host path of a name under the drive's root ("A/B" form).
  std::filesystem::path Host(const std::string& relative) const { return root_ / relative; }
  void MakeFile(const std::string& relative, const std::string& content = "x") const {
    std::filesystem::create_directories(Host(relative).parent_path());
    std::ofstream(Host(relative), std::ios::binary) << content;
  }
  void MakeDirectory(const std::string& relative) const { std::filesystem::create_directories(Host(relative)); }
  char letter() const { return letter_; }

 private:
  char letter_;
  std::filesystem::path root_;
  std::string variable_;
};

}  // namespace install::testing
