// The installer's setting for its harnesses: the fuzz drive as C:, the screen
// library started once, and a way to run a step that may wait for keys or end the
// program with a run-time error.
#pragma once

#include <initializer_list>

#include "fuzz/fuzz_drive.h"
#include "install/config_block.h"
#include "install/location.h"
#include "machine/console/headless.h"
#include "machine/console/key_codes.h"
#include "machine/console/session.h"

namespace fuzz {

inline void StartInstaller() {
  static const bool started = [] {
    FuzzDrive();
    install::LoadBuiltInConfig();
    install::StartLibrary();
    return true;
  }();
  (void)started;
}

// Runs the steps with a fresh screen and a few Esc keys to answer what they ask;
// a step that waits for more keys, or ends the program, ends the run there.
template <typename Steps>
void RunInstallerSteps(Steps steps) {
  machine::StartHeadless(3);
  machine::headless::QueueKeys({machine::key::kEscape, machine::key::kEscape, machine::key::kEscape});
  try {
    steps();
  } catch (const machine::headless::KeysExhausted&) {
  } catch (const machine::ProgramEnded&) {
  }
}

}  // namespace fuzz
