// The picture line editor: picture expansion and editing driven by key tables.
#include <gtest/gtest.h>

#include <vector>

#include "headless_screen.h"
#include "install/keys.h"
#include "install/picture_editor.h"
#include "install/text.h"
#include "machine/console/key_codes.h"

namespace install {
namespace {

namespace key = machine::key;
namespace headless = machine::headless;
using EditorTest = install::testing::HeadlessScreen;

TEST(ExpandPicture, RepeatCountsAndBadPictures) {
  const struct {
    const char* picture;
    std::string expanded;
  } cases[] = {
      {"40U", std::string(40, 'U')},
      {"3X2U", "XXXUU"},
      {"U", "U"},
      {"XU1X", "XUX"},
      {"255U", std::string(255, 'U')},
      {"256U", "BAD PIC"},
      {"300U", "BAD PIC"},
      {"2U99999999999999999999X", "BAD PIC"},
      {"0U", ""},
      {"3 2U", "   UU"},
      {"U5 ", "U"},       // trailing blanks are dropped
      {"5", ""},          // a count with nothing after it
      {"200U200X", std::string(200, 'U') + std::string(55, 'X')},  // a text holds 255
  };
  for (const auto& c : cases) EXPECT_EQ(ExpandPicture(c.picture), c.expanded) << c.picture;
}

struct EditCase {
  const char* name;
  std::string before;
  bool insert_mode;
  std::vector<machine::KeyWord> keys;
  std::string after;  // trailing blanks up to 40 are added by the test
  int last_key;
};

machine::KeyWord KeyOf(char c) { return key::CharacterKey(static_cast<uint8_t>(c)); }

std::vector<machine::KeyWord> Typed(std::string_view text, std::vector<machine::KeyWord> then) {
  std::vector<machine::KeyWord> keys;
  for (char c : text) keys.push_back(KeyOf(c));
  keys.insert(keys.end(), then.begin(), then.end());
  return keys;
}

TEST_F(EditorTest, KeysOfTheTable) {
  using namespace keycode;
  const EditCase cases[] = {
      {"typing into empty", "", false, Typed("d:\\apps", {key::kEnter}), "D:\\APPS", kEnter},
      {"overwrite", "C:\\TAPE", false, {KeyOf('d'), key::kEnter}, "D:\\TAPE", kEnter},
      {"insert", "C:\\TAPE", true, {KeyOf('d'), key::kEnter}, "DC:\\TAPE", kEnter},
      {"F5 blanks", "C:\\TAPE", false, {key::Function(5), key::kEnter}, "", kEnter},
      {"Esc ends", "C:\\TAPE", false, {KeyOf('x'), key::kEscape}, "X:\\TAPE", kEscape},
      {"End then type", "C:\\TAPE", false, Typed("", {key::kEnd, KeyOf('2'), key::kEnter}), "C:\\TAPE2", kEnter},
      {"Home", "C:\\TAPE", false, {key::kEnd, key::kHome, KeyOf('e'), key::kEnter}, "E:\\TAPE", kEnter},
      {"Left Right", "ABC", false, {key::kRight, key::kRight, key::kLeft, KeyOf('x'), key::kEnter}, "AXC", kEnter},
      {"Left at start clicks", "ABC", false, {key::kLeft, KeyOf('x'), key::kEnter}, "XBC", kEnter},
      {"Backspace overwrite", "ABC", false, {key::kEnd, key::kBackspace, key::kEnter}, "AB", kEnter},
      {"Backspace overwrite mid", "ABC", false, {key::kRight, key::kRight, key::kBackspace, key::kEnter}, "A C", kEnter},
      {"Backspace insert", "ABC", true, {key::kRight, key::kRight, key::kBackspace, key::kEnter}, "AC", kEnter},
      {"Backspace at start", "ABC", true, {key::kBackspace, key::kEnter}, "ABC", kEnter},
      {"Del", "ABCD", false, {key::kRight, key::kDelete, key::kEnter}, "ACD", kEnter},
      {"Tab", "ABCDEFGHIJ", false, {key::kTab, KeyOf('x'), key::kEnter}, "ABCDEFXHIJ", kEnter},
      {"Shift-Tab", "ABCDEFGHIJ", false, {key::kTab, key::kRight, key::kShiftTab, KeyOf('x'), key::kEnter}, "AXCDEFGHIJ", kEnter},
      {"Ctrl-Right", "C:\\TAPE\\DATA", false, {key::kCtrlRight, KeyOf('x'), key::kEnter}, "C:\\XAPE\\DATA", kEnter},
      {"Ctrl-Right twice", "C:\\TAPE\\DATA", false, {key::kCtrlRight, key::kCtrlRight, KeyOf('x'), key::kEnter}, "C:\\TAPE\\XATA", kEnter},
      {"Ctrl-Left", "C:\\TAPE\\DATA", false, {key::kEnd, key::kCtrlLeft, KeyOf('x'), key::kEnter}, "C:\\TAPE\\XATA", kEnter},
      {"Ctrl-Left inside a word", "C:\\TAPE\\DATA", false, {key::kEnd, key::kLeft, key::kLeft, key::kCtrlLeft, KeyOf('x'), key::kEnter}, "C:\\TAPE\\XATA", kEnter},
      {"Ins toggles", "AB", false, {key::kInsert, KeyOf('x'), key::kInsert, KeyOf('y'), key::kEnter}, "XYB", kEnter},
      {"typing at the end stays there", std::string(40, 'A'), false, {key::kEnd, KeyOf('b'), KeyOf('c'), key::kEnter}, std::string(39, 'A') + "C", kEnter},
      {"insert drops the last", std::string(40, 'A'), true, {KeyOf('b'), key::kEnter}, "B" + std::string(39, 'A'), kEnter},
      {"accented letters", "", false, {KeyOf('\x82'), key::kEnter}, "\x90", kEnter},
      {"control keys ignored", "AB", false, {key::CharacterKey(1), key::kPageUp}, "AB", kPageUp},
      {"F11 ignored", "AB", false, {machine::MakeKey(0x85, 0), key::kDown}, "AB", kDown},
  };
  for (const EditCase& c : cases) {
    Input().insert_mode = c.insert_mode;
    headless::QueueKeys({});
    for (machine::KeyWord k : c.keys) headless::QueueKey(k);
    std::string text = c.before;
    EditField(37, 3, text, 'C', "40U", 40, 0x71);
    EXPECT_EQ(text, PadRight(c.after, 40)) << c.name;
    EXPECT_EQ(LastKey(), c.last_key) << c.name;
    EXPECT_EQ(headless::PendingKeys(), 0u) << c.name;
  }
}

TEST_F(EditorTest, EveryEndingKeyEndsTheEdit) {
  std::vector<machine::KeyWord> enders = {key::kEnter, key::kEscape, key::kUp, key::kDown, key::kPageUp,
                                          key::kPageDown, key::kCtrlPageUp, key::kCtrlPageDown,
                                          key::kCtrlHome, key::kCtrlEnd};
  for (int n = 1; n <= 10; ++n) {
    if (n != 5) enders.push_back(key::Function(n));
    enders.push_back(key::ShiftFunction(n));
    enders.push_back(key::CtrlFunction(n));
    enders.push_back(key::AltFunction(n));
  }
  for (machine::KeyWord ender : enders) {
    headless::QueueKeys({ender});
    std::string text = "C:\\TAPE";
    EditField(37, 3, text, 'C', "40U", 40, 0x71);
    const int expected = machine::KeyCharacter(ender) != 0 ? machine::KeyCharacter(ender)
                                                           : machine::KeyScan(ender) + 128;
    EXPECT_EQ(LastKey(), expected) << std::hex << ender;
  }
}

TEST_F(EditorTest, ShowsTheFieldWhileEditingAndInTheFinalColourAfter) {
  headless::QueueKeys({});
  std::string text = "C:\\TAPE";
  EXPECT_THROW(EditField(37, 3, text, 'C', "40U", 40, 0x71), headless::KeysExhausted);
  EXPECT_EQ(Text(37, 3, 40), PadRight("C:\\TAPE", 40));
  EXPECT_TRUE(AreaColoured(37, 3, 40, 1, 0x70));
  EXPECT_EQ(machine::CursorColumn(), 37);
  headless::QueueKeys({key::kEnter});
  EditField(37, 3, text, 'C', "40U", 40, 0x71);
  EXPECT_TRUE(AreaColoured(37, 3, 40, 1, 0x71));
  headless::QueueKeys({key::kEnter});
  EditField(37, 3, text, 'C', "40U", 40, 0);
  EXPECT_TRUE(AreaColoured(37, 3, 40, 1, 0x70));
}

TEST_F(EditorTest, ANarrowWindowScrollsWithTheCursor) {
  headless::QueueKeys({});
  for (char c : std::string("ABCDEFGHIJKLMNOPQRST")) headless::QueueKey(KeyOf(c));
  std::string text;
  EXPECT_THROW(EditField(50, 3, text, 'C', "40U", 10, 0x71), headless::KeysExhausted);
  EXPECT_EQ(Text(50, 3, 10), "LMNOPQRST ");
  EXPECT_EQ(machine::CursorColumn(), 59);
  EXPECT_EQ(Text(60, 3, 1), " ");  // nothing drawn beyond the window
  for (char c : std::string("ABCDEFGHIJKLMNOPQRST")) headless::QueueKey(KeyOf(c));
  headless::QueueKeys({key::kEnter});
  EditField(50, 3, text, 'C', "40U", 10, 0x71);
  EXPECT_EQ(Text(50, 3, 10), "ABCDEFGHIJ");  // shown again from the start
}

TEST_F(EditorTest, InsertModeAndItsCursorLastFromOneEditToTheNext) {
  Input().insert_mode = false;
  const machine::CursorShape before = machine::GetCursorShape();
  headless::QueueKeys({key::kInsert, key::kEnter});
  std::string text = "C:\\TAPE";
  EditField(37, 3, text, 'C', "40U", 40, 0x71);
  EXPECT_TRUE(Input().insert_mode);
  EXPECT_EQ(machine::GetCursorShape(), before);  // restored after the edit
  headless::QueueKeys({});
  EXPECT_THROW(EditField(37, 3, text, 'C', "40U", 40, 0x71), headless::KeysExhausted);
  EXPECT_EQ(machine::GetCursorShape(), machine::CursorShape::kBlock);
  headless::QueueKeys({KeyOf('d'), key::kEnter});
  EditField(37, 3, text, 'C', "40U", 40, 0x71);
  EXPECT_EQ(TrimRight(text), "DC:\\TAPE");
}

TEST_F(EditorTest, ABadPictureEditsNothing) {
  headless::QueueKeys({});
  std::string text = "keep";
  EditField(37, 3, text, 'C', "300U", 40, 0x71);
  EXPECT_EQ(text, "keep");
  EXPECT_EQ(LastKey(), keycode::kEscape);
}

}  // namespace
}  // namespace install
