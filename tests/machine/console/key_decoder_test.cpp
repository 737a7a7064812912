#include "machine/console/key_decoder.h"

#include <gtest/gtest.h>

#include "machine/console/key_codes.h"
#include "machine/console/mouse.h"

namespace machine {
namespace {

struct KeyCase {
  std::string_view bytes;
  KeyWord key;
  uint8_t shifts;
};

constexpr uint8_t kShift = shift::kLeftShift, kCtrl = shift::kCtrl, kAlt = shift::kAlt;

const KeyCase kKeyCases[] = {
    {"a", MakeKey(0x1E, 'a'), 0},
    {"A", MakeKey(0x1E, 'A'), kShift},
    {"5", MakeKey(0x06, '5'), 0},
    {" ", key::kSpace, 0},
    {"\xC3\xA9", MakeKey(0, 0x82), 0},        // é
    {"\xE2\x94\x80", MakeKey(0, 0xC4), 0},    // ─
    {"\r", key::kEnter, 0},
    {"\x1B", key::kEscape, 0},
    {"\x7F", key::kBackspace, 0},
    {"\x08", key::kBackspace, 0},
    {"\t", key::kTab, 0},
    {"\x1B[Z", key::kShiftTab, kShift},
    {"\x03", MakeKey(0x2E, 0x03), kCtrl},      // Ctrl-C arrives as a key
    {"\x01", MakeKey(0x1E, 0x01), kCtrl},
    {"\x1Bh", key::kAltH, kAlt},
    {"\x1BH", key::kAltH, kAlt},
    {"\x1B" "1", MakeKey(0x78, 0), kAlt},
    {"\x1B[A", key::kUp, 0},
    {"\x1BOB", key::kDown, 0},
    {"\x1B[D", key::kLeft, 0},
    {"\x1B[C", key::kRight, 0},
    {"\x1B[H", key::kHome, 0},
    {"\x1BOF", key::kEnd, 0},
    {"\x1B[1~", key::kHome, 0},
    {"\x1B[4~", key::kEnd, 0},
    {"\x1B[5~", key::kPageUp, 0},
    {"\x1B[6~", key::kPageDown, 0},
    {"\x1B[2~", key::kInsert, 0},
    {"\x1B[3~", key::kDelete, 0},
    {"\x1B[1;5D", key::kCtrlLeft, kCtrl},
    {"\x1B[1;5C", key::kCtrlRight, kCtrl},
    {"\x1B[5;5~", key::kCtrlPageUp, kCtrl},
    {"\x1B[6;5~", key::kCtrlPageDown, kCtrl},
    {"\x1B[1;5H", key::kCtrlHome, kCtrl},
    {"\x1B[1;5F", key::kCtrlEnd, kCtrl},
    {"\x1B[5^", key::kCtrlPageUp, kCtrl},     // rxvt forms
    {"\x1B[6^", key::kCtrlPageDown, kCtrl},
    {"\x1B[7^", key::kCtrlHome, kCtrl},
    {"\x1B[8^", key::kCtrlEnd, kCtrl},
    {"\x1BOd", key::kCtrlLeft, kCtrl},
    {"\x1BOc", key::kCtrlRight, kCtrl},
    {"\x1B[13^", key::CtrlFunction(3), kCtrl},
    {"\x1BOP", key::Function(1), 0},
    {"\x1B[15~", key::Function(5), 0},
    {"\x1B[21~", key::Function(10), 0},
    {"\x1B[[A", key::Function(1), 0},
    {"\x1B[1;2P", key::ShiftFunction(1), kShift},
    {"\x1B[17;2~", key::ShiftFunction(6), kShift},
    {"\x1B[1;5R", key::CtrlFunction(3), kCtrl},
    {"\x1B[20;5~", key::CtrlFunction(9), kCtrl},
    {"\x1B[1;3S", key::AltFunction(4), kAlt},
    {"\x1B[21;3~", key::AltFunction(10), kAlt},
    {"\x1B[1;3A", MakeKey(0x98, 0), kAlt},
};

TEST(KeyDecoder, DecodesEachKeyWithItsShiftState) {
  for (const KeyCase& c : kKeyCases) {
    const DecodeStep step = DecodeInput(c.bytes, true);
    ASSERT_TRUE(step.event.has_value()) << testing::PrintToString(c.bytes);
    EXPECT_EQ(step.consumed, c.bytes.size()) << testing::PrintToString(c.bytes);
    EXPECT_FALSE(step.event->is_mouse);
    EXPECT_EQ(step.event->key, c.key) << testing::PrintToString(c.bytes);
    EXPECT_EQ(step.event->shifts, c.shifts) << testing::PrintToString(c.bytes);
  }
}

TEST(KeyDecoder, WaitsForTheRestOfASequenceUntilTheTimeout) {
  for (std::string_view start : {"\x1B", "\x1B[", "\x1B[1;5", "\x1B[<0;3", "\xE2\x94"}) {
    EXPECT_EQ(DecodeInput(start, false).consumed, 0u) << testing::PrintToString(start);
  }
  std::string buffer = "\x1B[";
  const std::vector<InputEvent> events = DecodeBuffer(buffer, true);
  ASSERT_EQ(events.size(), 2u);  // the lone ESC is Esc, the "[" typed after it
  EXPECT_EQ(events[0].key, key::kEscape);
  EXPECT_EQ(events[1].key, MakeKey(0x1A, '['));
}

TEST(KeyDecoder, APasteOfKeysAndSequencesDecodesInOrder) {
  std::string buffer = "ab\x1B[A\r\x1B[<0;5;2Mz\x1B[";
  const std::vector<InputEvent> events = DecodeBuffer(buffer, false);
  ASSERT_EQ(events.size(), 6u);
  EXPECT_EQ(events[2].key, key::kUp);
  EXPECT_EQ(events[3].key, key::kEnter);
  EXPECT_TRUE(events[4].is_mouse);
  EXPECT_EQ(events[5].key, MakeKey(0x2C, 'z'));
  EXPECT_EQ(buffer, "\x1B[");  // unfinished, kept for the next read
}

// A character the code page lacks is no key, but it comes out (for the bell), so it
// never vanishes silently.
TEST(KeyDecoder, UnknownAndBrokenInputIsDroppedWithoutLosingWhatFollows) {
  std::string buffer = "\x1B[99~\xFFq\xE2\x82\xAC" "x\xF0\x9F\x98\x80";  // unknown key, bad byte, euro, emoji
  const std::vector<InputEvent> events = DecodeBuffer(buffer, true);
  ASSERT_EQ(events.size(), 4u);
  EXPECT_EQ(events[0].key, MakeKey(0x10, 'q'));
  EXPECT_TRUE(events[1].untypable);
  EXPECT_EQ(events[1].key, 0);
  EXPECT_EQ(events[2].key, MakeKey(0x2D, 'x'));
  EXPECT_FALSE(events[2].untypable);
  EXPECT_TRUE(events[3].untypable);
  EXPECT_TRUE(buffer.empty());
}

struct MouseCase {
  std::string_view bytes;
  MouseAction action;
  uint8_t button;
  int column, row;
};

TEST(KeyDecoder, MouseReports) {
  const MouseCase cases[] = {
      {"\x1B[<0;10;5M", MouseAction::kPress, button::kLeft, 10, 5},
      {"\x1B[<2;80;25M", MouseAction::kPress, button::kRight, 80, 25},
      {"\x1B[<0;10;5m", MouseAction::kRelease, button::kLeft, 10, 5},
      {"\x1B[<32;11;6M", MouseAction::kMove, 0, 11, 6},
      {"\x1B[M !%", MouseAction::kPress, button::kLeft, 1, 5},   // X10 form
      {"\x1B[M#!%", MouseAction::kRelease, 0, 1, 5},
  };
  for (const MouseCase& c : cases) {
    const DecodeStep step = DecodeInput(c.bytes, false);
    ASSERT_TRUE(step.event && step.event->is_mouse) << testing::PrintToString(c.bytes);
    EXPECT_EQ(step.consumed, c.bytes.size());
    EXPECT_EQ(step.event->mouse.action, c.action) << testing::PrintToString(c.bytes);
    EXPECT_EQ(step.event->mouse.button, c.button) << testing::PrintToString(c.bytes);
    EXPECT_EQ(step.event->mouse.column, c.column);
    EXPECT_EQ(step.event->mouse.row, c.row);
  }
  const DecodeStep wheel = DecodeInput("\x1B[<64;3;3M", false);
  EXPECT_EQ(wheel.consumed, 10u);
  EXPECT_FALSE(wheel.event.has_value());
}

}  // namespace
}  // namespace machine
