/*
 * Drives AskChoice with keys or a click queued beforehand, then checks the 1-based answer left in
 * its in-out argument and, in the layout tests, the characters and colours left on screen. The
 * value passed in picks the choice the bar starts on. Input has to be queued before the call,
 * because AskChoice reads it before it returns.
 */
#include <vector>

#include "machine/console/key_codes.h"
#include "screen_fixture.h"

namespace platform {
namespace {

namespace key = machine::key;
using testing::AttrAt;
using testing::Text;

constexpr uint8_t kBar = 0x4E;     // yellow on red on a colour screen
constexpr uint8_t kAnswer = 0x07;

class AskChoiceTest : public testing::ColourScreen {};

TEST_F(AskChoiceTest, StackedChoicesStandOneUnderTheOtherWithBlanksForUnderscores) {
  machine::headless::QueueKey(key::kEnter);
  uint8_t choice = 0;
  // The prompt's 15 characters fill columns 19 to 33, so both choices start in column 34. The
  // leading ^ asks for stacking and takes no cell itself.
  AskChoice(19, 10, "Log new files? ", "^No_ Yes", choice);
  EXPECT_EQ(choice, 1);
  EXPECT_EQ(Text(19, 10, 18), "Log new files? No ");
  EXPECT_EQ(AttrAt(19, 10), 0x0F);
  EXPECT_EQ(Text(34, 11, 3), "Yes");
  EXPECT_EQ(AttrAt(34, 10), kBar);
  EXPECT_EQ(AttrAt(36, 10), kBar);  // the "_" is part of the bar
  EXPECT_EQ(AttrAt(34, 11), kAnswer);
}

TEST_F(AskChoiceTest, ChoicesOnOneRowFollowEachOtherAfterABlank) {
  machine::headless::QueueKeys({key::kRight, key::kEnter});
  uint8_t choice = 1;
  AskChoice(22, 10, "Search by: ", "Filename Description", choice);
  EXPECT_EQ(choice, 2);
  EXPECT_EQ(Text(22, 10, 31), "Search by: Filename Description");
  EXPECT_EQ(AttrAt(33, 10), kAnswer);
  // The prompt ends in column 32, Filename takes 33 to 40 and a blank 41, so the bar's first and
  // last cells are 42 and 52.
  EXPECT_EQ(AttrAt(42, 10), kBar);
  EXPECT_EQ(AttrAt(52, 10), kBar);
}

TEST_F(AskChoiceTest, UnderscorePaddingKeepsStackedChoicesEqualWidth) {
  machine::headless::QueueKey(key::kEnter);
  uint8_t choice = 2;
  AskChoice(22, 10, "Search by: ", "^Filename___ Description", choice);
  EXPECT_EQ(Text(33, 10, 11), "Filename   ");
  EXPECT_EQ(Text(33, 11, 11), "Description");
  EXPECT_EQ(AttrAt(33, 11), kBar);
}

TEST_F(AskChoiceTest, KeysStepAndWrap) {
  // Starts outside 1 to 3 fall back to 1, Escape keeps the current choice, and unrelated keys are
  // passed over. Stepping wraps: 3 and Down give 1, 1 and Shift-Tab give 3.
  struct Case {
    uint8_t start;
    std::vector<machine::KeyWord> keys;
    uint8_t answer;
  } cases[] = {
      {0, {key::kEnter}, 1},
      {4, {key::kEnter}, 1},
      {200, {key::kEnter}, 1},
      {2, {key::kEnter}, 2},
      {2, {key::kEscape}, 2},
      {1, {key::kTab, key::kEnter}, 2},
      {1, {key::kSpace, key::kSpace, key::kEnter}, 3},
      {1, {key::kRight, key::kEnter}, 2},
      {1, {key::kDown, key::kEnter}, 2},
      {3, {key::kDown, key::kEnter}, 1},
      {1, {key::kShiftTab, key::kEnter}, 3},
      {1, {key::kLeft, key::kEnter}, 3},
      {2, {key::kUp, key::kEnter}, 1},
      {1, {key::CharacterKey('x'), key::Function(1), key::kEnter}, 1},
  };
  for (const auto& c : cases) {
    testing::StartScreen();
    for (machine::KeyWord k : c.keys) machine::headless::QueueKey(k);
    uint8_t choice = c.start;
    AskChoice(1, 1, "? ", "One Two Three", choice);
    EXPECT_EQ(choice, c.answer) << "start " << int(c.start) << ", " << c.keys.size() << " keys";
  }
}

TEST_F(AskChoiceTest, AClickOnAChoiceAnswersIt) {
  // Column 35 of row 11 is inside "Yes". No Enter is queued, so the click alone has to end the
  // question.
  machine::headless::QueueMouse({machine::button::kLeft, 35, 11});
  uint8_t choice = 1;
  AskChoice(19, 10, "Log new files? ", "^No_ Yes", choice);
  EXPECT_EQ(choice, 2);
}

}  // namespace
}  // namespace platform
