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
    const DecodeStep step = DecodeInput(c.bytes, true, /*text_field=*/true);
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
  DecodeContext context;
  const std::vector<InputEvent> events = DecodeBuffer(buffer, true, context);
  ASSERT_EQ(events.size(), 2u);  // the lone ESC is Esc, the "[" typed after it
  EXPECT_EQ(events[0].key, key::kEscape);
  EXPECT_EQ(events[1].key, MakeKey(0x1A, '['));
}

TEST(KeyDecoder, APasteOfKeysAndSequencesDecodesInOrder) {
  std::string buffer = "ab\x1B[A\r\x1B[<0;5;2Mz\x1B[";
  DecodeContext context;
  const std::vector<InputEvent> events = DecodeBuffer(buffer, false, context);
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
  DecodeContext context{.text_field = true};
  const std::vector<InputEvent> events = DecodeBuffer(buffer, true, context);
  ASSERT_EQ(events.size(), 4u);
  EXPECT_EQ(events[0].key, MakeKey(0x10, 'q'));
  EXPECT_TRUE(events[1].untypable);
  EXPECT_EQ(events[1].key, 0);
  EXPECT_EQ(events[2].key, MakeKey(0x2D, 'x'));
  EXPECT_FALSE(events[2].untypable);
  EXPECT_TRUE(events[3].untypable);
  EXPECT_TRUE(buffer.empty());
}

// Alt sent as the eighth bit: the byte 0x80 | letter, or in a UTF-8 locale that
// Latin-1 character. As a character it is typed only into a text field.
struct MetaCase {
  std::string_view bytes;
  bool text_field;
  KeyWord key;
};

TEST(KeyDecoder, EightBitAltLettersOutsideTextFields) {
  const KeyWord kAltI = MakeKey(0x17, 0), kAltA = MakeKey(0x1E, 0);
  const MetaCase cases[] = {
      {"\xC3\xA8", false, key::kAltH},          // "è" from Alt-h
      {"\xC3\x88", false, key::kAltH},          // "È" from Alt-Shift-H
      {"\xC3\xA9", false, kAltI},
      {"\xC3\xA8", true, MakeKey(0, 0x8A)},     // in a field: è, which CP437 has
      {"\xC3\xA9", true, MakeKey(0, 0x82)},
      {"\xC2\xB0", false, MakeKey(0, 0xF8)},    // "°", 0x80 | '0': no letter, a character
      {"\xE8", false, key::kAltH},              // the bare byte, never UTF-8 on its own
      {"\xE8", true, key::kAltH},
      {"\xC1", false, kAltA},
  };
  for (const MetaCase& c : cases) {
    std::string buffer(c.bytes);
    DecodeContext context{.text_field = c.text_field};
    const std::vector<InputEvent> events = DecodeBuffer(buffer, true, context);
    ASSERT_EQ(events.size(), 1u) << testing::PrintToString(c.bytes);
    EXPECT_EQ(events[0].key, c.key) << testing::PrintToString(c.bytes) << " in field " << c.text_field;
    EXPECT_EQ((events[0].shifts & kAlt) != 0, KeyCharacter(c.key) == 0);
  }
  // A bare byte waits for what may finish it as UTF-8, and what follows it stays.
  EXPECT_EQ(DecodeInput("\xE8", false).consumed, 0u);
  std::string buffer = "\xE8x";
  DecodeContext context;
  const std::vector<InputEvent> events = DecodeBuffer(buffer, false, context);
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].key, key::kAltH);
  EXPECT_EQ(events[1].key, MakeKey(0x2D, 'x'));
}

// A terminal whose locale has one byte per character: in ISO-8859-1 the byte E9h is
// "é" in a field and Alt-I elsewhere; in C it is no character at all.
TEST(KeyDecoder, OneByteCharacterSets) {
  HighCharacters latin1{}, ascii{};
  for (int byte = 0x80; byte < 0x100; ++byte) latin1[static_cast<std::size_t>(byte - 0x80)] = static_cast<char32_t>(byte);
  struct Case {
    const HighCharacters* high;
    std::string_view bytes;
    bool text_field;
    std::optional<KeyWord> key;  // none: nothing comes of it
    bool untypable;
  };
  const Case cases[] = {
      {&latin1, "\xE9", true, MakeKey(0, 0x82), false},   // é
      {&latin1, "\xA7", true, MakeKey(0, 0x15), false},   // §, the console's glyph 15h
      {&latin1, "\xE9", false, MakeKey(0x17, 0), false},  // Alt-I
      {&latin1, "\xE8", false, key::kAltH, false},
      {&latin1, "\xA4", true, std::nullopt, true},        // ¤, which CP437 lacks
      {&latin1, "\xC3\xA9", true, std::nullopt, false},  // two characters (Ã, ©), never UTF-8
      {&ascii, "\xE9", true, std::nullopt, false},
      {&ascii, "\xE8", false, key::kAltH, false},
  };
  for (const Case& c : cases) {
    std::string buffer(c.bytes);
    DecodeContext context{.text_field = c.text_field, .high_characters = c.high};
    const std::vector<InputEvent> events = DecodeBuffer(buffer, false, context);
    SCOPED_TRACE(testing::PrintToString(c.bytes));
    EXPECT_TRUE(buffer.empty());
    if (c.bytes.size() > 1) {
      ASSERT_EQ(events.size(), 2u);  // never read as UTF-8
      continue;
    }
    if (!c.key && !c.untypable) {
      EXPECT_TRUE(events.empty());
      continue;
    }
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].untypable, c.untypable);
    if (c.key) {
      EXPECT_EQ(events[0].key, *c.key);
    }
  }
}

// A bracketed paste is characters for the current field: line ends, Tab, other
// controls and sequences dropped. Where no field reads it is dropped whole (one
// untypable event, for the bell). Its end may come in a later read.
struct PasteCase {
  const char* name;
  std::vector<std::string_view> reads;
  bool text_field;
  std::string typed;     // the characters of the keys that come out
  int untypable;
  bool still_in_paste;
};

TEST(KeyDecoder, BracketedPasteIsTextForTheFieldOnly) {
  const PasteCase cases[] = {
      {"three lines", {"\x1B[200~first\r\nsecond\nthird\r\x1B[201~"}, true, "firstsecondthird", 0, false},
      {"controls and keys", {"\x1B[200~a\tb\x01" "c\x7F\x1B[Ad\x1B\x1B[201~"}, true, "abcd", 0, false},
      {"accents typed", {"\x1B[200~\xC3\xA8t\xC3\xA9\xE2\x82\xAC\x1B[201~"}, true, "\x8At\x82", 1, false},
      {"no field", {"\x1B[200~7\rDELETE\r\x1B[201~x"}, false, "x", 1, false},
      {"end in the next read", {"\x1B[200~ab\x1B[20", "1~\r"}, true, "ab\r", 0, false},
      {"open", {"\x1B[200~ab\r", "c"}, true, "abc", 0, true},
  };
  for (const PasteCase& c : cases) {
    DecodeContext context{.text_field = c.text_field};
    std::string buffer, typed;
    int untypable = 0;
    for (std::string_view read : c.reads) {
      buffer += read;
      for (const InputEvent& event : DecodeBuffer(buffer, false, context)) {
        if (event.untypable) {
          ++untypable;
        } else {
          typed += static_cast<char>(KeyCharacter(event.key));
        }
      }
    }
    EXPECT_EQ(typed, c.typed) << c.name;
    EXPECT_EQ(untypable, c.untypable) << c.name;
    EXPECT_EQ(context.in_paste, c.still_in_paste) << c.name;
    EXPECT_TRUE(buffer.empty()) << c.name;
  }
}

// An end marker cut off by the escape timeout ends the paste: Enter works again.
TEST(KeyDecoder, APasteWhoseEndIsCutOffStillEnds) {
  DecodeContext context{.text_field = true};
  std::string buffer = "\x1B[200~a\x1B[2";
  EXPECT_EQ(DecodeBuffer(buffer, false, context).size(), 1u);
  EXPECT_TRUE(context.in_paste);
  EXPECT_TRUE(DecodeBuffer(buffer, true, context).empty());
  EXPECT_FALSE(context.in_paste);
  buffer = "\r";
  const std::vector<InputEvent> events = DecodeBuffer(buffer, false, context);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].key, key::kEnter);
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
