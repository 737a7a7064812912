// Drive C: (and A:) over fresh temporary directories, an interpreter whose console
// is a capture file, and helpers to lay out files and read back the whole drive.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "companions/command/interpreter.h"
#include "machine/dos/environment.h"
#include "machine/dos/files.h"
#include "tests/support/scratch_directory.h"

namespace command {

namespace fs = std::filesystem;

class CommandFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    base_ = test_support::MakeScratchDirectory("cm");
    drive_c_ = base_ / "c";
    drive_a_ = base_ / "a";
    fs::create_directories(drive_c_);
    fs::create_directories(drive_a_);
    ::setenv("DOS_DRIVE_C", drive_c_.c_str(), 1);
    ::setenv("DOS_DRIVE_A", drive_a_.c_str(), 1);
    fs::current_path(drive_c_);
    machine::dos::ResetDrives();
    saved_path_ = machine::dos::GetEnvironment("PATH").value_or("");
    // The console is a file on drive B:, the test's base directory, and the input
    // the null device, both as DOS handles as the interpreter takes them.
    ::setenv("DOS_DRIVE_B", base_.c_str(), 1);
    machine::dos::ResetDrives();
    console_ = machine::dos::Create("B:\\CONSOLE").value;
    input_ = machine::dos::Open("NUL", machine::dos::OpenMode(machine::dos::kRead, machine::dos::kDenyNone)).value;
    shell_.console = console_;
    shell_.input = input_;
  }

  void TearDown() override {
    machine::dos::SetEnvironment("PATH", saved_path_);
    machine::dos::SetEnvironment("PROMPT", "");
    machine::dos::IgnoreError(machine::dos::Close(console_));
    machine::dos::IgnoreError(machine::dos::Close(input_));
    ::unsetenv("DOS_DRIVE_B");
    fs::current_path(fs::temp_directory_path());
    fs::remove_all(base_);
  }

  static void WriteFile(const fs::path& path, std::string_view content) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << content;
  }

  // A host script standing in for a DOS program.
  static void WriteProgram(const fs::path& path, std::string_view script) {
    WriteFile(path, "#!/bin/sh\n" + std::string(script) + "\n");
    fs::permissions(path, fs::perms::owner_all | fs::perms::group_read | fs::perms::others_read);
  }

  static std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    return content.str();
  }

  void FreshShell() {
    shell_ = Shell{};
    shell_.console = console_;
    shell_.input = input_;
  }

  std::string Console() const { return ReadFile(base_ / "CONSOLE"); }

  // Every file of drive C: by its path below the root, with its content.
  std::map<std::string, std::string> DriveC() const {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(drive_c_)) {
      const std::string name = fs::relative(entry.path(), drive_c_).generic_string();
      files[name] = entry.is_directory() ? "<DIR>" : ReadFile(entry.path());
    }
    return files;
  }

  // Runs lines as the batch file T.BAT (removed afterwards), as "/CT.BAT" would.
  int RunBatch(std::string_view lines, std::string_view arguments = "") {
    WriteFile(drive_c_ / "T.BAT", lines);
    const int code = RunCommandTail(shell_, "/CT.BAT" + std::string(arguments));
    fs::remove(drive_c_ / "T.BAT");
    return code;
  }

  fs::path base_;
  fs::path drive_c_;
  fs::path drive_a_;
  machine::dos::Handle console_ = -1;
  machine::dos::Handle input_ = -1;
  Shell shell_;
  std::string saved_path_;
};

}  // namespace command
