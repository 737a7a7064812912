// The error box, yes/no questions and the choice pop-up.
#include <gtest/gtest.h>

#include "headless_screen.h"
#include "install/keys.h"
#include "install/prompts.h"
#include "install/screen.h"
#include "machine/console/key_codes.h"

namespace install {
namespace {

namespace key = machine::key;
namespace headless = machine::headless;
using PromptTest = install::testing::HeadlessScreen;

TEST_F(PromptTest, ErrorBoxWaitsForAKeyAndRestoresTheMainScreen) {
  ClearScreen(0x13);
  const int bells = headless::BellCount();
  headless::QueueKeys({key::kEnter, key::CharacterKey('x')});
  ShowError("Invalid path", "target");
  // The box was at column (78 - 12) / 2 = 33, row 19, 14 wide: gone in ScreenColour.
  EXPECT_TRUE(AreaColoured(33, 19, 15, 4, 0x13));
  EXPECT_EQ(Text(34, 20, 12), "            ");
  EXPECT_EQ(headless::BellCount(), bells + 1);
  EXPECT_EQ(headless::PendingKeys(), 1u);  // exactly one key consumed
}

TEST_F(PromptTest, ErrorBoxOverTheStatusAreaRestoresInBlackOnCyan) {
  ClearScreen(0x13);
  headless::QueueKeys({key::kEscape});
  ShowError("Disk full", "");
  EXPECT_TRUE(AreaColoured(34, 19, 12, 4, 0x30));
}

TEST_F(PromptTest, ErrorBoxIsDrawnWhileItWaits) {
  ClearScreen(0x13);
  headless::QueueKeys({});
  EXPECT_THROW(ShowError("Invalid path", "TARGET"), headless::KeysExhausted);
  EXPECT_EQ(Text(33, 19, 14), "\xDA" + std::string(12, '\xC4') + "\xBF");
  EXPECT_EQ(Text(34, 20, 12), "Invalid path");
  EXPECT_EQ(Colour(34, 20), 0x4E);
  EXPECT_EQ(Colour(47, 20), 0x08);  // shadow
}

TEST_F(PromptTest, YesNoAnswers) {
  const struct {
    char default_answer;
    std::initializer_list<machine::KeyWord> keys;
    bool yes;
  } cases[] = {
      {'Y', {key::kEnter}, true},
      {'y', {key::kEnter}, true},
      {'N', {key::kEnter}, false},
      {'N', {key::CharacterKey('y')}, true},
      {'N', {key::CharacterKey('Y')}, true},
      {'Y', {key::CharacterKey('n')}, false},
      {'Y', {key::kEscape}, false},
      {'N', {key::kDown, key::kEnter}, true},
      {'Y', {key::kDown, key::kUp, key::kEnter}, true},
      {'Y', {key::CharacterKey('q'), key::kEnter}, true},  // no item starts with Q
  };
  for (const auto& c : cases) {
    ClearScreen(0x13);
    headless::QueueKeys(c.keys);
    EXPECT_EQ(AskYesNo("Install in root directory?", c.default_answer, 16, 0x13), c.yes)
        << c.default_answer << " " << c.keys.size();
    EXPECT_EQ(headless::PendingKeys(), 0u);
  }
}

TEST_F(PromptTest, YesNoHighlightsTheDefaultAndClearsAfterwards) {
  for (char default_answer : {'N', 'Y'}) {
    ClearScreen(0x13);
    headless::QueueKeys({});
    EXPECT_THROW(AskYesNo("Install in root directory?", default_answer, 16, 0x13), headless::KeysExhausted);
    // Question box: d = 28, column (78 - 28) / 2 - 3 = 22, width 30; question at 24.
    EXPECT_EQ(Text(24, 17, 26), "Install in root directory?");
    EXPECT_EQ(Colour(24, 17), 0x70);
    EXPECT_EQ(Char(22, 16), 0xDA);
    // The pop-up beside it: cursor at column 51, so the pop-up starts at 54, row 16.
    EXPECT_EQ(Char(54, 16), 0xDA);
    EXPECT_EQ(Text(55, 17, 3), default_answer == 'N' ? "No " : "Yes");
    EXPECT_EQ(Colour(55, 17), 0x0F);
    EXPECT_EQ(Text(55, 18, 3), default_answer == 'N' ? "Yes" : "No ");
    EXPECT_EQ(Colour(55, 18), 0x70);
  }
  ClearScreen(0x13);
  headless::QueueKeys({key::kEnter});
  AskYesNo("Install in root directory?", 'N', 16, 0x1E);
  EXPECT_TRUE(AreaColoured(22, 16, 31, 4, 0x1E));
  EXPECT_TRUE(AreaColoured(54, 16, 6, 5, 0x1E));
}

TEST_F(PromptTest, PickChoiceKeepsOpenOnAKeyThatStartsNoItem) {
  ClearScreen(0x13);
  machine::SetCursorPosition(10, 5);
  headless::QueueKeys({key::CharacterKey('z'), key::kSpace, key::Function(1)});
  EXPECT_THROW(PickChoice("1|2|3", "|One  |Two  | Three", 0x13), headless::KeysExhausted);
  EXPECT_EQ(Text(14, 5, 5), "One  ");  // still open, the first item current
  EXPECT_EQ(Colour(14, 5), 0x0F);
  EXPECT_EQ(Text(14, 7, 5), " Thre");  // items have the first one's width
  headless::QueueKeys({key::CharacterKey('t')});
  machine::SetCursorPosition(10, 5);
  EXPECT_EQ(PickChoice("1|2|3", "|One  |Two  | Three", 0x13), "2");
  EXPECT_EQ(LastKey(), keycode::kEnter);
  headless::QueueKeys({key::kEscape});
  EXPECT_EQ(PickChoice("1|2|3", "One|Two|Six", 0x13), "N");
  EXPECT_EQ(LastKey(), keycode::kEscape);
  headless::QueueKeys({key::kDown, key::kDown, key::kDown, key::kEnter});
  EXPECT_EQ(PickChoice("1|2|3", "One|Two|Six", 0x13), "3");  // stops at the last
}

TEST_F(PromptTest, PickChoicePlacesItselfInsideTheScreen) {
  const struct {
    int cx, cy;
    int left, top;
  } cases[] = {
      {10, 5, 13, 4},   // right of the cursor, one row up
      {75, 5, 70, 4},   // width + cx > 74: to the left
      {10, 24, 13, 21},  // rows + cy > 24: row 23, then above the cursor
  };
  for (const auto& c : cases) {
    ClearScreen(0x13);
    machine::SetCursorPosition(c.cx, c.cy);
    headless::QueueKeys({});
    EXPECT_THROW(PickChoice("Y|N", "Yes|No ", 0x13), headless::KeysExhausted);
    EXPECT_EQ(Char(c.left, c.top), 0xDA) << c.cx << "," << c.cy;
  }
}

}  // namespace
}  // namespace install
