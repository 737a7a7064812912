// Runs a built program as a child process through the shell and keeps what it
// printed, for the tests of the companion programs.
#pragma once

#include <sys/wait.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

#include "tests/support/scratch_directory.h"

namespace companions_test {

struct ProgramRun {
  int exit_code = -1;
  std::string out;
  std::string err;
};

inline std::string Quoted(const std::string& word) {
  std::string quoted = "'";
  for (char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

inline std::string FileText(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

inline void WriteFile(const std::filesystem::path& path, const std::string& text) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

// The control characters of what a program printed, line ends (LF, CR LF) aside.
inline std::string ControlBytes(const std::string& text) {
  std::string found;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<uint8_t>(text[i]);
    const bool line_end = text[i] == '\n' || text.compare(i, 2, "\r\n") == 0;
    const bool c1 = c == 0xC2 && i + 1 < text.size() && static_cast<uint8_t>(text[i + 1]) < 0xA0;
    if (((c < 0x20 || c == 0x7F) && !line_end) || c1) found += text[i];
  }
  return found;
}

// Runs "cd DIRECTORY; [PREFIX] PROGRAM ARGS..." with sh; prefix is shell text
// such as environment settings. The temporary directory is DIRECTORY, so that what
// a program keeps there (TAPE.EXE's memo) goes with it.
inline ProgramRun RunProgram(const std::filesystem::path& directory, const std::string& prefix,
                             const std::string& program, const std::vector<std::string>& args) {
  const std::filesystem::path out = directory / ".run-out";
  const std::filesystem::path err = directory / ".run-err";
  std::string command = "cd " + Quoted(directory.string()) + " || exit 99; export TMPDIR=" +
                        Quoted(directory.string()) + "; " + prefix + " " + Quoted(program);
  for (const std::string& arg : args) command += " " + Quoted(arg);
  command += " >" + Quoted(out.string()) + " 2>" + Quoted(err.string()) + " </dev/null";
  const int status = std::system(command.c_str());
  ProgramRun run;
  run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.out = FileText(out);
  run.err = FileText(err);
  std::filesystem::remove(out);
  std::filesystem::remove(err);
  return run;
}

// A fresh directory with a DOS name under /tmp, removed at the end.
using TempDirectory = test_support::ScratchDirectory;

}  // namespace companions_test
