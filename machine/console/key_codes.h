// BIOS key words of the keys the programs look for (enhanced keyboard).
#pragma once

#include "machine/console/keyboard.h"

namespace machine::key {

constexpr KeyWord kEnter = MakeKey(0x1C, 0x0D);
constexpr KeyWord kEscape = MakeKey(0x01, 0x1B);
constexpr KeyWord kBackspace = MakeKey(0x0E, 0x08);
constexpr KeyWord kTab = MakeKey(0x0F, 0x09);
constexpr KeyWord kShiftTab = MakeKey(0x0F, 0x00);
constexpr KeyWord kSpace = MakeKey(0x39, 0x20);
constexpr KeyWord kUp = MakeKey(0x48, 0x00);
constexpr KeyWord kDown = MakeKey(0x50, 0x00);
constexpr KeyWord kLeft = MakeKey(0x4B, 0x00);
constexpr KeyWord kRight = MakeKey(0x4D, 0x00);
constexpr KeyWord kHome = MakeKey(0x47, 0x00);
constexpr KeyWord kEnd = MakeKey(0x4F, 0x00);
constexpr KeyWord kPageUp = MakeKey(0x49, 0x00);
constexpr KeyWord kPageDown = MakeKey(0x51, 0x00);
constexpr KeyWord kInsert = MakeKey(0x52, 0x00);
constexpr KeyWord kDelete = MakeKey(0x53, 0x00);
constexpr KeyWord kCtrlLeft = MakeKey(0x73, 0x00);
constexpr KeyWord kCtrlRight = MakeKey(0x74, 0x00);
constexpr KeyWord kCtrlPageUp = MakeKey(0x84, 0x00);
constexpr KeyWord kCtrlPageDown = MakeKey(0x76, 0x00);
constexpr KeyWord kCtrlHome = MakeKey(0x77, 0x00);
constexpr KeyWord kCtrlEnd = MakeKey(0x75, 0x00);
constexpr KeyWord kAltH = MakeKey(0x23, 0x00);

// F1..F10 (n = 1..10) and their shifted, Ctrl and Alt forms.
constexpr KeyWord Function(int n) { return MakeKey(static_cast<uint8_t>(0x3A + n), 0); }
constexpr KeyWord ShiftFunction(int n) { return MakeKey(static_cast<uint8_t>(0x53 + n), 0); }
constexpr KeyWord CtrlFunction(int n) { return MakeKey(static_cast<uint8_t>(0x5D + n), 0); }
constexpr KeyWord AltFunction(int n) { return MakeKey(static_cast<uint8_t>(0x67 + n), 0); }

// A printable character key (scan code as the US keyboard gives it, or 0).
KeyWord CharacterKey(uint8_t character);

}  // namespace machine::key

// The same keys as the programs' key codes, as their reads return them: a character
// key gives its character, an extended key 128 + its scan code (an enhanced key's E0h
// prefix counts as extended).
namespace machine::keycode {

constexpr int Of(KeyWord key) {
  const uint8_t character = KeyCharacter(key), scan = KeyScan(key);
  return character == 0 || (character == 0xE0 && scan != 0) ? 128 + scan : character;
}

constexpr int kBackspace = Of(key::kBackspace);
constexpr int kTab = Of(key::kTab);
constexpr int kEnter = Of(key::kEnter);
constexpr int kEscape = Of(key::kEscape);
constexpr int kSpace = Of(key::kSpace);
constexpr int kShiftTab = Of(key::kShiftTab);
constexpr int kUp = Of(key::kUp);
constexpr int kDown = Of(key::kDown);
constexpr int kLeft = Of(key::kLeft);
constexpr int kRight = Of(key::kRight);
constexpr int kHome = Of(key::kHome);
constexpr int kEnd = Of(key::kEnd);
constexpr int kPageUp = Of(key::kPageUp);
constexpr int kPageDown = Of(key::kPageDown);
constexpr int kInsert = Of(key::kInsert);
constexpr int kDelete = Of(key::kDelete);
constexpr int kCtrlLeft = Of(key::kCtrlLeft);
constexpr int kCtrlRight = Of(key::kCtrlRight);
constexpr int kCtrlPageUp = Of(key::kCtrlPageUp);
constexpr int kCtrlPageDown = Of(key::kCtrlPageDown);
constexpr int kCtrlHome = Of(key::kCtrlHome);
constexpr int kCtrlEnd = Of(key::kCtrlEnd);
constexpr int kF1 = Of(key::Function(1));  // F1..F10 are kF1 .. kF1 + 9
constexpr int kF4 = Of(key::Function(4));
constexpr int kF5 = Of(key::Function(5));
constexpr int kF6 = Of(key::Function(6));
constexpr int kF10 = Of(key::Function(10));
constexpr int kShiftF1 = Of(key::ShiftFunction(1));
constexpr int kAltF10 = Of(key::AltFunction(10));

}  // namespace machine::keycode
