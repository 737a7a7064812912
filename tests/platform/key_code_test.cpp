/*
 * Checks how ReadKeyCode squeezes a two-byte key word, or a mouse button, into one byte. Plain
 * characters keep their code, keys without one become scan code + 128, and buttons get codes of
 * their own. Input is queued first and taken one item per call, in order.
 */
#include "machine/console/key_codes.h"
#include "screen_fixture.h"

namespace platform {
namespace {

namespace key = machine::key;

TEST(ReadKeyCode, CharactersAsTypedExtendedKeysAsScanCodePlus128) {
  // Up has scan code 72 and gives 200; F1 has 59 and gives 187. A character byte of 0xE0 marks an
  // extended key when the scan code is not zero, and is the character itself when it is.
  struct Case {
    machine::KeyWord key;
    uint8_t code;
  } cases[] = {
      {key::CharacterKey('a'), 'a'}, {key::CharacterKey('7'), '7'}, {key::kEnter, 13},
      {key::kEscape, 27},            {key::kBackspace, 8},          {key::kTab, 9},
      {key::kShiftTab, 143},         {key::kHome, 199},             {key::kUp, 200},
      {key::kPageUp, 201},           {key::kLeft, 203},             {key::kRight, 205},
      {key::kEnd, 207},              {key::kDown, 208},             {key::kPageDown, 209},
      {key::Function(1), 187},       {key::Function(10), 196},      {key::kAltH, 128 + 0x23},
      {machine::MakeKey(0x48, 0xE0), 200},  // the grey Up key of an enhanced keyboard
      {machine::MakeKey(0, 0xE0), 0xE0},    // the character alpha typed as such
  };
  for (const auto& c : cases) {
    testing::StartScreen();
    machine::headless::QueueKey(c.key);
    EXPECT_EQ(ReadKeyCode(), c.code) << std::hex << c.key;
  }
}

TEST(ReadKeyCode, MouseButtons) {
  testing::StartScreen();
  machine::headless::QueueMouse({machine::button::kLeft, 10, 5});
  EXPECT_EQ(ReadKeyCode(), keycode::kMouseLeft);
  // Same position as before with the other button, so the code depends on the button and the
  // position is not part of it.
  machine::headless::QueueMouse({machine::button::kRight, 10, 5});
  EXPECT_EQ(ReadKeyCode(), keycode::kMouseRight);
}

TEST(ReadKeyCode, KeysComeInTheOrderTyped) {
  testing::StartScreen();
  machine::headless::QueueText("ok");
  machine::headless::QueueKey(key::kEnter);
  EXPECT_EQ(ReadKeyCode(), 'o');
  EXPECT_EQ(ReadKeyCode(), 'k');
  EXPECT_EQ(ReadKeyCode(), 13);
  // Three calls used up the three keys, so a fourth finds the queue empty.
  EXPECT_THROW(ReadKeyCode(), machine::headless::KeysExhausted);
}

}  // namespace
}  // namespace platform
