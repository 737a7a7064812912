// The terminal's modes while a program runs (bracketed paste, the cursor's shape) and
// what the terminal edge does with input before the program sees it: Ctrl-L, pastes,
// 8-bit Alt letters, an escape sequence that arrives in pieces.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

#include "machine/console/key_codes.h"
#include "machine/console/keyboard.h"
#include "machine/console/session.h"
#include "machine/console/video.h"
#include "machine/terminal/terminal.h"
#include "pty_capture.h"

namespace machine {
namespace {

using testing_pty::PtyCapture;
using testing_pty::StripSequences;
using testing_pty::Utf8Length;

bool Has(const std::string& bytes, std::string_view part) { return bytes.find(part) != std::string::npos; }

class TerminalModes : public testing::Test {
 protected:
  void Start(const char* terminal_type = "xterm-256color") {
    pty_ = std::make_unique<PtyCapture>(25, 80);
    StartTerminalOn(pty_->slave(), pty_->slave(), terminal_type);
  }
  void TearDown() override {
    if (pty_) StopTerminal();
    pty_.reset();
  }
  std::string Paint() {
    Refresh();
    return pty_->Take();
  }
  // The keys that come of typing bytes, once the terminal has been quiet a moment.
  std::vector<KeyWord> KeysOf(const std::string& bytes) {
    pty_->Type(bytes);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::vector<KeyWord> keys;
    while (KeyWaiting()) keys.push_back(ReadKey());
    return keys;
  }
  std::unique_ptr<PtyCapture> pty_;
};

struct ModeCase {
  const char* terminal_type;
  std::string_view paste_on, paste_off;  // empty: never sent
  std::string_view underline, block, own_shape;
};

// Bracketed paste is on while the program runs; the normal cursor is the PC's
// underline and the insert cursor a block where the terminal has DECSCUSR, and the
// terminal's own shape comes back at the end.
TEST_F(TerminalModes, PasteModeAndCursorShapesWhileTheProgramRuns) {
  const ModeCase cases[] = {
      {"xterm-256color", "\x1B[?2004h", "\x1B[?2004l", "\x1B[3 q", "\x1B[1 q", "\x1B[2 q"},
      {"tmux-256color", "\x1B[?2004h", "\x1B[?2004l", "\x1B[3 q", "\x1B[1 q", "\x1B[2 q"},
      {"screen", "\x1B[?2004h", "\x1B[?2004l", "", "", ""},
      {"vt220", "", "", "", "", ""},
  };
  for (const ModeCase& c : cases) {
    Start(c.terminal_type);
    SetCursorShape(CursorShape::kNormal);
    const std::string start = Paint();
    SetCursorShape(CursorShape::kBlock);
    const std::string block = Paint();
    StopTerminal();
    const std::string end = pty_->Take();
    pty_.reset();
    const std::string all = start + block + end;
    SCOPED_TRACE(c.terminal_type);
    if (c.paste_on.empty()) {
      EXPECT_FALSE(Has(all, "2004"));
    } else {
      EXPECT_TRUE(Has(start, c.paste_on));
      EXPECT_TRUE(Has(end, c.paste_off));
    }
    if (c.underline.empty()) {
      EXPECT_FALSE(Has(all, " q"));
    } else {
      EXPECT_TRUE(Has(start, c.underline));
      EXPECT_TRUE(Has(block, c.block));
      EXPECT_TRUE(Has(end, c.own_shape));
      EXPECT_LT(end.find(c.own_shape), end.find("\x1B[?1049l"));
    }
  }
}

// Ctrl-L draws the whole screen again and reaches no program: it never answers
// "press any key".
TEST_F(TerminalModes, CtrlLRepaintsTheWholeScreenAndIsNoKey) {
  Start();
  for (int row = 1; row <= kScreenRows; ++row) WriteText(1, row, 0x17, "Frame row");
  Paint();
  pty_->Type("\x0C");
  EXPECT_FALSE(WaitForInput(200));
  const std::string repaint = pty_->Take();
  EXPECT_TRUE(Has(repaint, "\x1B[H\x1B[2J"));
  EXPECT_EQ(Utf8Length(StripSequences(repaint)), 2000u);
  EXPECT_EQ(KeysOf("a\x0C" "b"), (std::vector<KeyWord>{MakeKey(0x1E, 'a'), MakeKey(0x30, 'b')}));
}

// Where the program reads a field (its cursor is on) a paste is typed without its
// line ends; elsewhere it is dropped with one bell. The field's own limit holds.
TEST_F(TerminalModes, APasteTypesIntoTheFieldOnly) {
  Start();
  SetCursorShape(CursorShape::kNormal);
  Paint();
  const std::string paste = "\x1B[200~ab\r\nc\rd\x1B[201~";
  EXPECT_EQ(KeysOf(paste), (std::vector<KeyWord>{MakeKey(0x1E, 'a'), MakeKey(0x30, 'b'),
                                                  MakeKey(0x2E, 'c'), MakeKey(0x20, 'd')}));
  SetCursorShape(CursorShape::kHidden);
  Paint();
  // What follows the paste is typed.
  EXPECT_EQ(KeysOf(paste + "7\r"), (std::vector<KeyWord>{MakeKey(0x08, '7'), key::kEnter}));
  EXPECT_EQ(pty_->Take(), "\a");
}

// Alt as the eighth bit ("è" for Alt-H in a UTF-8 xterm) is Alt-H where no field
// reads; in a field "è" is the character CP437 has.
TEST_F(TerminalModes, EightBitAltHOutsideAField) {
  Start();
  SetCursorShape(CursorShape::kHidden);
  Paint();
  EXPECT_EQ(KeysOf("\xC3\xA8"), std::vector<KeyWord>{key::kAltH});
  SetCursorShape(CursorShape::kNormal);
  Paint();
  EXPECT_EQ(KeysOf("\xC3\xA8"), std::vector<KeyWord>{MakeKey(0, 0x8A)});
}

// An arrow whose bytes come 80 ms apart over a slow link is still the arrow; a lone
// ESC is Esc once the escape timeout (at least 100 ms) has passed.
TEST_F(TerminalModes, AnArrowSplitByEightyMillisecondsIsTheArrow) {
  Start();
  Paint();
  pty_->Type("\x1B");
  std::thread rest([this] {
    std::this_thread::sleep_for(std::chrono::milliseconds(80));
    pty_->Type("[B");
  });
  EXPECT_EQ(ReadKey(), key::kDown);
  rest.join();
  const auto start = std::chrono::steady_clock::now();
  pty_->Type("\x1B");
  EXPECT_EQ(ReadKey(), key::kEscape);
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(100));
}

}  // namespace
}  // namespace machine
