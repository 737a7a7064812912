// Scratch directories for the tests: a new directory under /tmp, removed with
// everything in it at the end of its scope, and the checks every test drive makes
// when it goes (no DOS handle left open).
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cerrno>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "machine/dos/files.h"

namespace test_support {

// A new directory in parent, by its canonical path; its name is a valid DOS name
// (a prefix of at most two characters and six more).
inline std::filesystem::path MakeScratchDirectory(const std::string& prefix = "vx",
                                                  const std::filesystem::path& parent =
                                                      std::filesystem::temp_directory_path()) {
  std::string pattern = (parent / (prefix + "XXXXXX")).string();
  if (mkdtemp(pattern.data()) == nullptr) {
    throw std::system_error(errno, std::generic_category(), "mkdtemp " + pattern);
  }
  return std::filesystem::canonical(pattern);
}

// The DOS handles above the five standard ones that are open now: a handle that is
// not open is the only one a seek refuses as invalid.
inline std::vector<machine::dos::Handle> OpenDosHandles() {
  constexpr machine::dos::Handle kMostHandles = 255;
  std::vector<machine::dos::Handle> open;
  for (machine::dos::Handle handle = 5; handle < kMostHandles; ++handle) {
    if (machine::dos::Seek(handle, 0, machine::dos::Origin::kCurrent).error != machine::dos::Error::InvalidHandle) {
      open.push_back(handle);
    }
  }
  return open;
}

// Closes every DOS handle above the standard ones, as the end of a program would.
inline void CloseDosHandles() {
  for (const machine::dos::Handle handle : OpenDosHandles()) machine::dos::IgnoreError(machine::dos::Close(handle));
}

// A test that leaves a DOS handle open fails, and the handle is closed, so that the
// tests after it in the same process start with every handle free.
inline void ExpectNoDosHandleLeftOpen() {
  for (const machine::dos::Handle handle : OpenDosHandles()) {
    ADD_FAILURE() << "DOS handle " << handle << " left open";
    machine::dos::IgnoreError(machine::dos::Close(handle));
  }
}

class ScratchDirectory {
 public:
  ScratchDirectory() : path_(MakeScratchDirectory("vx", "/tmp")) {}
  ~ScratchDirectory() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace test_support
