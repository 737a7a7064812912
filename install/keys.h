// Keyboard, mouse, sound and waiting as the installer's prompts use them. Key codes:
// an ordinary key gives its character code, an extended key its scan code + 128
// (kept as an int, so that scan codes above 127 stay apart from the characters).
#pragma once

#include <cstdint>

namespace install {

namespace keycode {
constexpr int kBackspace = 8;
constexpr int kTab = 9;
constexpr int kEnter = 13;
constexpr int kEscape = 27;
constexpr int kSpace = 32;
constexpr int kShiftTab = 143;
constexpr int kF1 = 187;
constexpr int kF4 = 190;
constexpr int kF5 = 191;
constexpr int kF6 = 192;
constexpr int kF10 = 196;
constexpr int kHome = 199;
constexpr int kUp = 200;
constexpr int kPageUp = 201;
constexpr int kLeft = 203;
constexpr int kRight = 205;
constexpr int kEnd = 207;
constexpr int kDown = 208;
constexpr int kPageDown = 209;
constexpr int kInsert = 210;
constexpr int kDelete = 211;
constexpr int kShiftF1 = 212;
constexpr int kAltF10 = 241;
constexpr int kCtrlLeft = 243;
constexpr int kCtrlRight = 244;
constexpr int kCtrlEnd = 245;
constexpr int kCtrlPageDown = 246;
constexpr int kCtrlHome = 247;
constexpr int kCtrlPageUp = 260;
}  // namespace keycode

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
