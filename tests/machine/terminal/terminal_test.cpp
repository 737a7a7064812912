#include "machine/terminal/terminal.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>

#include "machine/console/clock.h"
#include "machine/console/clock_control.h"
#include "machine/console/key_codes.h"
#include "machine/console/keyboard.h"
#include "machine/console/mouse.h"
#include "machine/console/session.h"
#include "machine/terminal/terminal_caps.h"
#include "machine/console/video.h"
#include "pty_capture.h"

namespace machine {
namespace {

using testing_pty::PtyCapture;
using testing_pty::StripSequences;
using testing_pty::Utf8Length;

void FillScreen(uint8_t character, uint8_t attribute) {
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) WriteCell(column, row, {character, attribute});
  }
}

void WriteText(int column, int row, std::string_view text, uint8_t attribute = 0x07) {
  for (char c : text) WriteCell(column++, row, {static_cast<uint8_t>(c), attribute});
}

class Terminal : public testing::Test {
 protected:
  void Start(const char* terminal_type = "xterm-256color", const char* display = nullptr) {
    unsetenv("NO_COLOR");
    if (display != nullptr) {
      setenv("VAULTIX_DISPLAY", display, 1);
    } else {
      unsetenv("VAULTIX_DISPLAY");
    }
    pty_ = std::make_unique<PtyCapture>(25, 80);
    StartTerminalOn(pty_->slave(), pty_->slave(), terminal_type);
    unsetenv("VAULTIX_DISPLAY");
  }
  void TearDown() override {
    if (pty_) StopTerminal();
    pty_.reset();
  }
  std::string Paint() {
    Refresh();
    return pty_->Take();
  }
  std::unique_ptr<PtyCapture> pty_;
};

TEST_F(Terminal, ControlBytesOnScreenAreDrawnAsGlyphsNeverRaw) {
  Start();
  for (int byte = 0; byte < 32; ++byte) WriteCell(byte + 1, 1, {static_cast<uint8_t>(byte), 0x07});
  WriteText(1, 2, "\x7F\x9B\x1B\x07\r\n\x1B[2J\x8D\x9D");
  const std::string content = StripSequences(Paint());
  EXPECT_EQ(content.find("<ESC>"), std::string::npos);
  for (std::size_t i = 0; i < content.size(); ++i) {
    const auto byte = static_cast<uint8_t>(content[i]);
    ASSERT_FALSE(byte < 0x20 || byte == 0x7F) << "raw byte " << int{byte} << " at " << i;
    // U+0080-U+009F, the C1 controls, are C2 80-9F in UTF-8.
    ASSERT_FALSE(byte == 0xC2 && i + 1 < content.size() && static_cast<uint8_t>(content[i + 1]) < 0xA0)
        << "C1 control at " << i;
    ASSERT_FALSE(byte >= 0x80 && byte < 0xC0 && (i == 0 || static_cast<uint8_t>(content[i - 1]) < 0x80))
        << "stray 8-bit byte at " << i;
  }
  EXPECT_NE(content.find("☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼"), std::string::npos);
  EXPECT_NE(content.find("⌂¢←•♪◙←[2Jì¥"), std::string::npos);
}

TEST_F(Terminal, OnlyChangedCellsAreWrittenAgain) {
  Start();
  FillScreen(0xB1, 0x17);
  WriteText(30, 12, "Main menu", 0x1F);
  const uint64_t before = TerminalBytesWritten();
  const std::string first = Paint();
  EXPECT_EQ(TerminalBytesWritten() - before, first.size());
  EXPECT_EQ(Utf8Length(StripSequences(first)), 2000u);

  WriteCell(10, 5, {'X', 0x17});
  const std::string change = Paint();
  EXPECT_EQ(StripSequences(change), "X");
  EXPECT_NE(change.find("\x1B[5;10H"), std::string::npos);
  EXPECT_LT(change.size(), 30u);

  const uint64_t unchanged = TerminalBytesWritten();
  Refresh();
  EXPECT_EQ(TerminalBytesWritten(), unchanged);
}

// A long run that never waits still shows its progress: video writes draw the screen
// once it has held undrawn changes for 40 ms on the program's clock. A screen built
// in one go after a pause is not drawn half-way.
TEST_F(Terminal, VideoWritesDrawTheScreenOnceChangesAreOld) {
  Start();
  SetClockSpeed(0);  // the clock moves only when the test moves it
  Paint();
  const uint64_t drawn = TerminalBytesWritten();
  AdvanceClock(1000);
  FillScreen('a', 0x07);
  EXPECT_EQ(TerminalBytesWritten(), drawn) << "drawn half-way through a screen built at once";
  AdvanceClock(40);
  FillScreen('b', 0x07);
  EXPECT_GT(TerminalBytesWritten(), drawn) << "changes 40 ms old were not drawn";
  SetClockSpeed(1);
}

TEST_F(Terminal, ASmallTerminalShowsANoticeThenTheWholeScreenAgain) {
  Start();
  WriteText(1, 25, "Bottom line");
  Paint();
  pty_->Resize(20, 70);
  const std::string small = StripSequences(Paint());
  EXPECT_NE(small.find("make the window at least 80 x 25 to go on"), std::string::npos);
  EXPECT_EQ(small.find("Bottom line"), std::string::npos);
  WriteText(1, 1, "Changed meanwhile");
  EXPECT_EQ(StripSequences(Paint()), "");  // still too small: nothing drawn

  pty_->Resize(30, 100);
  const std::string redrawn = Paint();
  EXPECT_NE(redrawn.find("\x1B[H\x1B[2J"), std::string::npos);
  const std::string content = StripSequences(redrawn);
  EXPECT_EQ(Utf8Length(content), 2000u);
  EXPECT_NE(content.find("Changed meanwhile"), std::string::npos);
  EXPECT_NE(content.find("Bottom line"), std::string::npos);
}

TEST(TerminfoPadding, IsDroppedAndOnlyPaddingIs) {
  const struct {
    std::string_view in, out;
  } cases[] = {
      {"\x1B[H\x1B[J$<50>", "\x1B[H\x1B[J"},
      {"\x1B[%i%p1%d;%p2%dH$<5>", "\x1B[%i%p1%d;%p2%dH"},
      {"$<2>\x1B[m\x0F$<2.5*/>", "\x1B[m\x0F"},
      {"\x1B[1m$<>$<x>$5$<3", "\x1B[1m$<>$<x>$5$<3"},  // not padding: kept
  };
  for (const auto& c : cases) EXPECT_EQ(WithoutPadding(c.in), c.out) << testing::PrintToString(c.in);
}

// vt100 and vt102 pad their cursor moves, clear and attribute strings; none of that
// reaches the terminal, so no row shows "$<5>" and no line wraps.
TEST_F(Terminal, PaddedTerminalTypesGetNoPadding) {
  for (const char* type : {"vt100", "vt102"}) {
    Start(type);
    FillScreen('.', 0x0F);
    WriteText(1, 1, "Blink", 0x87);
    const std::string bytes = Paint();
    EXPECT_EQ(bytes.find("$<"), std::string::npos) << type;
    EXPECT_EQ(Utf8Length(StripSequences(bytes)), 2000u) << type;
    EXPECT_FALSE(MousePresent()) << type;  // their descriptions list no mouse
    StopTerminal();
    EXPECT_EQ(pty_->Take().find("$<"), std::string::npos) << type;
    pty_.reset();
  }
}

// On the linux console (no alternate screen) the frame is drawn on the normal screen
// and is still up when the program ends: the last screen's text is written over it,
// each row erased to its end. Nothing is cleared whole, which tmux would copy into
// the scrollback.
TEST_F(Terminal, WithoutAnAlternateScreenTheLastScreensTextReplacesTheFrame) {
  Start("linux");
  FillScreen(0xFF, 0x00);
  WriteText(1, 1, "Last words", 0x0E);
  SetCursorPosition(1, 2);
  const std::string frame = Paint();
  EXPECT_EQ(frame.find("\x1B[J"), std::string::npos);
  EXPECT_EQ(Utf8Length(StripSequences(frame)), 2000u);
  StopTerminal();
  const std::string end = pty_->Take();
  EXPECT_EQ(end.find("\x1B[J"), std::string::npos);
  EXPECT_EQ(StripSequences(end), "Last words");
  EXPECT_NE(end.find("\x1B[1;1HLast words\x1B[K\x1B[2;1H\x1B[K"), std::string::npos);
  EXPECT_NE(end.find("\x1B[25;1H\x1B[K\x1B[3;1H"), std::string::npos);  // cursor below the text
  pty_.reset();

  Start("xterm");
  WriteText(1, 1, "Last words", 0x0E);
  Paint();
  StopTerminal();
  const std::string left = pty_->Take();
  EXPECT_EQ(left.substr(left.find("\x1B[?1049l")), "\x1B[?1049l\x1B[23;0;0tLast words\r\n");
}

// What is typed while the notice hides the screen is dropped, as the user cannot see
// what it would do; a key typed before the notice waits and comes once the screen
// is back.
TEST_F(Terminal, KeysTypedAtTheSmallTerminalNoticeAreDropped) {
  Start();
  SetClockSpeed(0);
  Paint();
  StuffKey(key::kEnter);
  pty_->Resize(20, 70);
  Paint();
  pty_->Type("x\x1B[B\x1B");
  EXPECT_FALSE(WaitForInput(300));
  EXPECT_FALSE(KeyWaiting());
  EXPECT_EQ(PeekKey(), 0);
  pty_->Resize(25, 80);
  EXPECT_EQ(ReadKey(), key::kEnter);
  EXPECT_FALSE(WaitForInput(300));
  pty_->Type("y");
  EXPECT_EQ(ReadKey(), MakeKey(0x15, 'y'));
  SetClockSpeed(1);
}

TEST_F(Terminal, ACharacterTheCodePageLacksRingsTheBell) {
  Start();
  Paint();
  pty_->Type("\xE2\x82\xAC\xC3\xA9");  // euro sign, e acute
  EXPECT_EQ(ReadKey(), MakeKey(0, 0x82));
  EXPECT_EQ(pty_->Take(), "\a");
}

TEST_F(Terminal, ColoursBlinkAndBrightOnSixteenAndEightColourTerminals) {
  Start();
  WriteText(1, 1, "A", 0x1F);
  WriteText(2, 1, "B", 0xCE);
  std::string bytes = Paint();
  EXPECT_NE(bytes.find("\x1B[97m"), std::string::npos);  // bright white
  EXPECT_NE(bytes.find("\x1B[44m"), std::string::npos);  // on blue
  EXPECT_NE(bytes.find("\x1B[5m"), std::string::npos);   // blink
  EXPECT_NE(bytes.find("\x1B[93m"), std::string::npos);  // yellow
  EXPECT_NE(bytes.find("\x1B[41m"), std::string::npos);  // on red
  StopTerminal();

  Start("xterm");
  WriteText(1, 1, "A", 0x1F);
  bytes = Paint();
  EXPECT_NE(bytes.find("\x1B[1m"), std::string::npos);  // bright as bold
  EXPECT_NE(bytes.find("\x1B[37m"), std::string::npos);
  EXPECT_EQ(VideoMode(), 3);
}

TEST_F(Terminal, MonochromeRendersAsAnMda) {
  Start("xterm-256color", "mono");
  EXPECT_EQ(VideoMode(), 7);
  EXPECT_EQ(VideoSegment(), 0xB000);
  WriteText(1, 1, "R", 0x70);
  std::string bytes = Paint();
  EXPECT_NE(bytes.find("\x1B[7mR"), std::string::npos);
  WriteText(1, 1, "U", 0x01);
  bytes = Paint();
  EXPECT_NE(bytes.find("\x1B[4mU"), std::string::npos);
  WriteText(1, 1, "H", 0x0F);
  bytes = Paint();
  EXPECT_NE(bytes.find("\x1B[1mH"), std::string::npos);
  EXPECT_EQ(bytes.find("\x1B[3"), std::string::npos);  // no colours at all
  StopTerminal();

  setenv("NO_COLOR", "1", 1);
  pty_ = std::make_unique<PtyCapture>(25, 80);
  StartTerminalOn(pty_->slave(), pty_->slave(), "xterm-256color");
  unsetenv("NO_COLOR");
  EXPECT_EQ(VideoMode(), 7);
}

TEST_F(Terminal, KeysAndMouseReportsFromTheTerminal) {
  Start();
  EXPECT_TRUE(MousePresent());
  pty_->Type("\x1B[A\xC3\xA9\x1B[<0;7;3M\x1B[<0;7;3m\x03\x1B");
  EXPECT_EQ(ReadKey(), key::kUp);
  EXPECT_EQ(ReadKey(), MakeKey(0, 0x82));
  EXPECT_EQ(ReadKey(), MakeKey(0x2E, 0x03));  // Ctrl-C is a key, not a signal
  EXPECT_EQ(ReadKey(), key::kEscape);
  const std::optional<MousePress> press = TakeMousePress();
  ASSERT_TRUE(press.has_value());
  EXPECT_EQ(press->column, 7);
  EXPECT_EQ(press->row, 3);
  EXPECT_EQ(ReadMouse().buttons, 0);
  EXPECT_FALSE(WaitForInput(0));
}

TEST_F(Terminal, TheClockRunsFasterByTheSpeedFactor) {
  Start();
  SetClockSpeed(20);
  const auto real_start = std::chrono::steady_clock::now();
  const uint64_t start = ClockMilliseconds();
  Delay(1000);
  const auto real = std::chrono::steady_clock::now() - real_start;
  EXPECT_GE(ClockMilliseconds() - start, 1000u);
  EXPECT_GE(real, std::chrono::milliseconds(40));
  EXPECT_LT(real, std::chrono::milliseconds(600));
  pty_->Type("x");
  EXPECT_TRUE(WaitForInput(10'000));  // a typed key ends the wait early
  EXPECT_LT(ClockMilliseconds() - start, 8000u);
  SetClockSpeed(0);
}

}  // namespace
}  // namespace machine
