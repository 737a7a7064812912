// A temporary directory mapped as drive C: and made the current directory, with the
// headless console started: the setting of the program tests.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

#include "machine/console/session.h"
#include "machine/dos/files.h"
#include "tests/support/scratch_directory.h"

namespace test_support {

class DosSandbox {
 public:
  explicit DosSandbox(int video_mode = 3) {
    root_ = MakeScratchDirectory();
    setenv("DOS_DRIVE_C", root_.c_str(), 1);
    std::filesystem::current_path(root_);
    machine::dos::ResetDrives();
    machine::StartHeadless(video_mode);
  }
  DosSandbox(const DosSandbox&) = delete;
  DosSandbox& operator=(const DosSandbox&) = delete;
  ~DosSandbox() {
    ExpectNoDosHandleLeftOpen();
    std::filesystem::current_path(std::filesystem::temp_directory_path());
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
    unsetenv("DOS_DRIVE_C");
    machine::dos::ResetDrives();
  }

  const std::filesystem::path& root() const { return root_; }
  std::filesystem::path Host(const std::string& relative) const { return root_ / relative; }

  void WriteFile(const std::string& relative, const std::string& bytes) const {
    std::filesystem::create_directories(Host(relative).parent_path());
    std::ofstream(Host(relative), std::ios::binary) << bytes;
  }
  std::string ReadFile(const std::string& relative) const {
    std::ifstream in(Host(relative), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

 private:
  std::filesystem::path root_;
};

}  // namespace test_support
