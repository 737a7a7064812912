#include "machine/console/headless.h"

#include <gtest/gtest.h>

#include <chrono>
#include <regex>

#include "machine/console/clock.h"
#include "machine/console/key_codes.h"
#include "machine/console/keyboard.h"
#include "machine/console/mouse.h"
#include "machine/console/session.h"
#include "machine/console/video.h"

namespace machine {
namespace {

class Headless : public testing::Test {
 protected:
  void SetUp() override { StartHeadless(); }
};

TEST_F(Headless, ScriptedKeysAreReadInOrderThenTheScriptRunsOut) {
  headless::QueueKeys({key::kDown, key::kEnter});
  headless::QueueText("Hi");
  EXPECT_EQ(headless::PendingKeys(), 4u);
  EXPECT_EQ(ReadKey(), key::kDown);
  EXPECT_EQ(PeekKey(), key::kEnter);
  EXPECT_EQ(ReadKey(), key::kEnter);
  EXPECT_EQ(ReadKey(), MakeKey(0x23, 'H'));
  EXPECT_EQ(ReadKey(), MakeKey(0x17, 'i'));
  EXPECT_FALSE(KeyWaiting());
  EXPECT_THROW(ReadKey(), headless::KeysExhausted);
  EXPECT_THROW(WaitForInput(), headless::KeysExhausted);
}

// A run of text lands in video memory as the same characters written cell by cell
// would, at the screen's edges too.
TEST_F(Headless, TextRunsLandAsCellByCellWritesWouldIncludingAtTheEdges) {
  struct Case {
    int column;
    int row;
    const char* text;
  };
  for (const Case c : {Case{1, 1, "ab"}, Case{78, 2, "overflow"}, Case{-2, 3, "cutleft"}, Case{80, 25, "xy"},
                       Case{5, 0, "above"}, Case{5, 26, "below"}, Case{81, 4, "past"}, Case{3, 5, ""}}) {
    StartHeadless();
    const std::string_view text = c.text;
    for (std::size_t i = 0; i < text.size(); ++i) {
      WriteCell(c.column + static_cast<int>(i), c.row, {static_cast<uint8_t>(text[i]), 0x1E});
    }
    const VideoMemory by_cells = Video();
    StartHeadless();
    WriteText(c.column, c.row, 0x1E, text);
    EXPECT_TRUE(Video() == by_cells) << c.column << "," << c.row << " " << c.text;
  }
}

TEST_F(Headless, WaitsAndSoundsRunOnAVirtualClock) {
  const auto real_start = std::chrono::steady_clock::now();
  const uint64_t start = ClockMilliseconds();
  EXPECT_FALSE(WaitForInput(5000));
  Delay(60'000);
  Sound(440, 199);
  Sound(440, 200);
  EXPECT_EQ(ClockMilliseconds() - start, 5000u + 60'000u + 399u);
  EXPECT_EQ(headless::BellCount(), 1);
  EXPECT_LT(std::chrono::steady_clock::now() - real_start, std::chrono::seconds(1));
}

TEST_F(Headless, MouseClicksComeInScriptOrder) {
  EXPECT_TRUE(MousePresent());
  headless::QueueKey(key::kTab);
  headless::QueueMouse({button::kLeft, 12, 7});
  headless::QueueKey(key::kEnter);
  EXPECT_FALSE(TakeMousePress().has_value());  // the Tab comes first
  EXPECT_EQ(ReadKey(), key::kTab);
  ASSERT_TRUE(WaitForInput(0));
  const std::optional<MousePress> press = TakeMousePress();
  ASSERT_TRUE(press.has_value());
  EXPECT_EQ(press->button, button::kLeft);
  EXPECT_EQ(press->column, 12);
  EXPECT_EQ(press->row, 7);
  EXPECT_EQ(ReadKey(), key::kEnter);
  const MouseState state = ReadMouse();
  EXPECT_EQ(state.buttons, 0);  // released
  EXPECT_EQ(state.column, 12);
}

TEST_F(Headless, ReadKeySkipsPastAClickWaitingForAKey) {
  headless::QueueMouse({button::kRight, 1, 1});
  headless::QueueKey(key::kEscape);
  EXPECT_EQ(ReadKey(), key::kEscape);
  EXPECT_TRUE(TakeMousePress().has_value());
}

TEST_F(Headless, ScreenReadersSeeVideoMemory) {
  WriteCell(5, 3, {'X', 0x1F});
  WriteCell(81, 3, {'Y', 0x1F});  // off the screen: ignored
  EXPECT_EQ(headless::TextAt(4, 3, 3), " X ");
  EXPECT_EQ(headless::AttributeAt(5, 3), 0x1F);
  EXPECT_EQ(headless::RowText(3).size(), 80u);
  SetCursorPosition(99, 0);
  EXPECT_EQ(CursorColumn(), 80);
  EXPECT_EQ(CursorRow(), 1);
}

TEST(HeadlessModes, VideoModeChoosesTheSegment) {
  StartHeadless(7);
  EXPECT_EQ(VideoMode(), 7);
  EXPECT_EQ(VideoSegment(), 0xB000);
  StartHeadless(3);
  EXPECT_EQ(VideoSegment(), 0xB800);
}

TEST_F(Headless, EndingThrowsProgramEndedWithTheReport) {
  try {
    EndProgram(0);
    FAIL();
  } catch (const ProgramEnded& ended) {
    EXPECT_EQ(ended.exit_code, 0);
    EXPECT_EQ(ended.report, "");
  }
  try {
    RuntimeError(101);
    FAIL();
  } catch (const ProgramEnded& ended) {
    EXPECT_EQ(ended.exit_code, 101);
    EXPECT_TRUE(std::regex_match(ended.report, std::regex("Runtime error 101 at [0-9A-F]{4}:[0-9A-F]{4}\\.")))
        << ended.report;
  }
}

}  // namespace
}  // namespace machine

namespace machine {
namespace {

TEST(HeadlessPolling, AnEndlessPollForAKeyFailsInsteadOfHanging) {
  StartHeadless();
  EXPECT_THROW(
      {
        while (!KeyWaiting()) Delay(10);
      },
      headless::KeysExhausted);
  headless::QueueKey(key::kEnter);
  EXPECT_TRUE(KeyWaiting());
}

}  // namespace
}  // namespace machine
