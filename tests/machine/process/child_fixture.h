// Runs the test child program headless, with the default drive setting, under the
// DOS path of its host file.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "machine/console/session.h"
#include "machine/dos/files.h"

namespace machine {

inline const std::string kTestChild = PROCESS_TEST_CHILD;

// The test child as DOS names it (its long file name under its alias).
inline std::string DosTestChild() { return dos::DosPathOf(kTestChild).value; }

class ChildTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (char drive = 'A'; drive <= 'Z'; ++drive) {
      unsetenv((std::string("DOS_DRIVE_") + drive).c_str());
    }
    dos::ResetDrives();
    StartHeadless();
  }
};

}  // namespace machine
