// Key codes as the prompts see them, with mouse buttons standing in for keys.
#include <gtest/gtest.h>

#include "headless_screen.h"
#include "install/keys.h"
#include "machine/console/key_codes.h"
#include "machine/console/keyboard.h"

namespace install {
namespace {

namespace key = machine::key;
namespace headless = machine::headless;
using KeysTest = install::testing::HeadlessScreen;

TEST_F(KeysTest, KeyboardCodes) {
  const struct {
    machine::KeyWord word;
    int code;
    bool extended;
  } cases[] = {
      {key::kEnter, keycode::kEnter, false},       {key::kEscape, keycode::kEscape, false},
      {key::kBackspace, keycode::kBackspace, false}, {key::kTab, keycode::kTab, false},
      {key::kShiftTab, keycode::kShiftTab, true},   {key::kUp, keycode::kUp, true},
      {key::kDown, keycode::kDown, true},           {key::kLeft, keycode::kLeft, true},
      {key::kRight, keycode::kRight, true},         {key::kHome, keycode::kHome, true},
      {key::kEnd, keycode::kEnd, true},             {key::kInsert, keycode::kInsert, true},
      {key::kDelete, keycode::kDelete, true},       {key::Function(1), keycode::kF1, true},
      {key::Function(5), keycode::kF5, true},       {key::kCtrlLeft, keycode::kCtrlLeft, true},
      {key::kCtrlRight, keycode::kCtrlRight, true}, {key::kCtrlPageUp, keycode::kCtrlPageUp, true},
      {machine::MakeKey(0x48, 0xE0), keycode::kUp, true},  // grey cursor keys
      {key::CharacterKey('a'), 'a', false},         {machine::MakeKey(0, 0xE0), 0xE0, false},
      {key::CharacterKey(0x82), 0x82, false},
  };
  for (const auto& c : cases) {
    headless::QueueKey(c.word);
    EXPECT_EQ(GetKeyCode(), c.code) << std::hex << c.word;
    EXPECT_EQ(LastKeyWasExtended(), c.extended) << std::hex << c.word;
  }
}

TEST_F(KeysTest, MouseButtonsStandForKeys) {
  const struct {
    uint8_t button;
    int code;
  } cases[] = {
      {machine::button::kLeft, keycode::kEnter},
      {machine::button::kRight, keycode::kEscape},
      {machine::button::kMiddle, keycode::kF1},
  };
  for (const auto& c : cases) {
    headless::QueueMouse({c.button, 10, 5});
    headless::QueueKeys({key::CharacterKey('x')});
    EXPECT_EQ(GetKeyCode(), c.code) << int(c.button);
    // The pointer left where the click was makes no arrow key.
    EXPECT_EQ(GetKeyCode(), 'x') << int(c.button);
  }
}

TEST_F(KeysTest, FlushDropsWhatWasTypedButKeepsWhatComesLater) {
  headless::QueueKeys({key::CharacterKey('a'), key::CharacterKey('b')});
  ASSERT_TRUE(KeyWaiting());  // 'a' has been typed
  FlushKeys();
  EXPECT_EQ(GetKeyCode(), 'b');
}

TEST_F(KeysTest, WaitSecondsEndsEarlyAndLeavesTheKey) {
  headless::QueueKeys({key::CharacterKey('k')});
  WaitSeconds(3);
  EXPECT_EQ(headless::PendingKeys(), 1u);
  EXPECT_EQ(GetKeyCode(), 'k');
}

}  // namespace
}  // namespace install
