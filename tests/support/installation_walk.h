// The end of a whole installation in a terminal: the last question and the closing
// message answered, and the installer's exit.
#pragma once

#include <gtest/gtest.h>

#include "tests/support/tmux_session.h"

namespace test_support {

// Call once "Change To Application Directory?" is on the screen.
inline testing::AssertionResult FinishInstallation(TmuxSession& session) {
  session.SendKeys("Enter");
  if (!session.WaitFor("Installation Complete - Press any key to continue")) {
    return testing::AssertionFailure() << session.Screen();
  }
  session.SendKeys("Enter");
  if (!session.WaitFor("[exit 0]")) return testing::AssertionFailure() << session.Screen();
  return testing::AssertionSuccess();
}

}  // namespace test_support
