// The setting every harness runs in: a temporary directory mapped as drive C: and
// made the current directory, with the headless console started, made once per
// process and removed when it ends. Inputs reach the parsers as files there.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

#include "machine/console/session.h"
#include "machine/dos/files.h"

namespace fuzz {

inline std::filesystem::path& DriveRoot() {
  static std::filesystem::path root;
  return root;
}

inline void RemoveDrive() {
  std::error_code ignored;
  std::filesystem::remove_all(DriveRoot(), ignored);
}

// The host directory of drive C:, made on first use.
inline const std::filesystem::path& FuzzDrive() {
  std::filesystem::path& root = DriveRoot();
  if (root.empty()) {
    const std::filesystem::path base =
        std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
    std::string pattern = (base / "vaultix-fuzz-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    root = pattern;
    std::atexit(RemoveDrive);
    setenv("DOS_DRIVE_C", root.c_str(), 1);
    setenv("VAULTIX_SPEED", "0", 1);
    std::filesystem::current_path(root);
    machine::dos::ResetDrives();
    machine::StartHeadless(3);
  }
  return root;
}

inline void WriteHostFile(std::string_view name, std::span<const uint8_t> bytes) {
  std::ofstream out(FuzzDrive() / name, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!out) std::abort();
}

inline void WriteHostFile(std::string_view name, std::string_view text) {
  WriteHostFile(name, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

inline std::string_view AsText(const uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// A broken promise of the code under test: a crash that libFuzzer records.
inline void Require(bool holds) {
  if (!holds) __builtin_trap();
}

}  // namespace fuzz

// The harness moves the process into its drive, so every path on the command line
// (corpus folders, dictionary, where crashing inputs go) is made absolute first;
// crashing inputs go to the folder the run started in unless told otherwise.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  static std::vector<std::string> arguments;
  static std::vector<char*> pointers;
  const std::string start = std::filesystem::current_path().string() + "/";
  const auto absolute = [&](std::string path) { return path.starts_with("/") ? path : start + path; };
  bool artifact_prefix = false;
  for (int i = 0; i < *argc; ++i) {
    std::string argument = (*argv)[i];
    if (i > 0 && !argument.starts_with("-")) argument = absolute(argument);
    for (const std::string_view flag : {"-dict=", "-artifact_prefix=", "-exact_artifact_path="}) {
      if (!argument.starts_with(flag)) continue;
      argument = std::string(flag) + absolute(argument.substr(flag.size()));
      artifact_prefix = artifact_prefix || flag == "-artifact_prefix=";
    }
    arguments.push_back(std::move(argument));
  }
  if (!artifact_prefix) arguments.push_back("-artifact_prefix=" + start);
  for (std::string& argument : arguments) pointers.push_back(argument.data());
  pointers.push_back(nullptr);
  *argc = static_cast<int>(arguments.size());
  *argv = pointers.data();
  return 0;
}
