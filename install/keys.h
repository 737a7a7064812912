// Keyboard, mouse, sound and waiting as the installer's prompts use them. Key codes are
// machine::keycode's: an ordinary key gives its character code, an extended key its scan
// code + 128 (an int, so that scan codes above 127 stay apart from the characters).
#pragma once

#include <cstdint>

#include "machine/console/key_codes.h"

namespace install {

namespace keycode = machine::keycode;

bool KeyWaiting();  // a key, or a whole click that stands for one (clicks.h)
int GetKeyCode();   // waits for one key
bool LastKeyWasExtended();
void FlushKeys();

// The key that ended the last choice pop-up or line edit.
int LastKey();
void SetLastKey(int code);

// Kind 0 or 1: 897 Hz for 500 ms; 2: 200 Hz for 50 ms; 3: 3500 Hz for 25 ms.
void Beep(int kind);
// Waits in steps of 100 ms until the time has passed or a key is waiting (it
// stays waiting).
void WaitSeconds(double seconds);

// Library state set at start.
struct InputState {
  bool enhanced_keyboard = true;
  bool mouse_present = false;
  bool insert_mode = false;
};
InputState& Input();
void StartInput();

}  // namespace install
