#include "machine/process/terminal_keys.h"

#include <gtest/gtest.h>

#include "machine/console/key_codes.h"
#include "machine/process/child.h"

namespace machine {
namespace {

struct KeyBytesCase {
  KeyWord key;
  std::string bytes;
};

TEST(TerminalBytesTest, KeysBecomeWhatATerminalSends) {
  const KeyBytesCase cases[] = {
      {key::kEnter, "\r"},
      {key::kEscape, "\x1b"},
      {key::kBackspace, "\x7f"},
      {key::kTab, "\t"},
      {key::kShiftTab, "\x1b[Z"},
      {MakeKey(0x1E, 'a'), "a"},
      {MakeKey(0x1E, 'A'), "A"},
      {MakeKey(0x1E, 0x01), "\x01"},          // Ctrl-A
      {MakeKey(0x00, 0x82), "\xc3\xa9"},      // e acute
      {MakeKey(0x00, 0xDB), "\xe2\x96\x88"},  // full block
      {MakeKey(0x00, 0xE0), "\xce\xb1"},      // alpha, typed on the keypad
      {key::kUp, "\x1b[A"},
      {key::kDown, "\x1b[B"},
      {key::kRight, "\x1b[C"},
      {key::kLeft, "\x1b[D"},
      {MakeKey(0x48, 0xE0), "\x1b[A"},        // grey Up of the enhanced keyboard
      {key::kHome, "\x1b[H"},
      {key::kEnd, "\x1b[F"},
      {key::kPageUp, "\x1b[5~"},
      {key::kPageDown, "\x1b[6~"},
      {key::kInsert, "\x1b[2~"},
      {key::kDelete, "\x1b[3~"},
      {key::kCtrlLeft, "\x1b[1;5D"},
      {key::kCtrlPageUp, "\x1b[5;5~"},
      {key::Function(1), "\x1bOP"},
      {key::Function(10), "\x1b[21~"},
      {key::ShiftFunction(5), "\x1b[15;2~"},
      {key::AltFunction(4), "\x1b[1;3S"},
      {key::kAltH, "\x1bh"},
      {MakeKey(0x78, 0), "\x1b" "1"},         // Alt-1
      {MakeKey(0x01, 0x00), ""},              // no terminal sends this
  };
  for (const KeyBytesCase& c : cases) {
    EXPECT_EQ(TerminalBytes(c.key), c.bytes) << std::hex << c.key;
  }
}

TEST(TerminalBytesTest, KeysJoinInOrder) {
  EXPECT_EQ(TerminalBytes(std::vector<KeyWord>{MakeKey(0x23, 'h'), key::kUp, key::kEnter}),
            "h\x1b[A\r");
}

struct HotKeyCase {
  uint8_t mask;
  uint8_t scan;
  std::vector<std::string> bytes;
};

TEST(HotKeyBytesTest, ShiftMaskAndScanCodeGiveTheTypedSequences) {
  const HotKeyCase cases[] = {
      {shift::kAlt, 35, {"\x1bh", "\x1bH", "\xC3\xA8", "\xE8", "\xC3\x88", "\xC8"}},
      {shift::kAlt | shift::kLeftShift, 35, {"\x1bH", "\xC3\x88", "\xC8"}},
      {shift::kAlt, 0x02, {"\x1b" "1"}},
      {shift::kCtrl, 35, {"\x08"}},
      {shift::kAlt | shift::kCtrl, 0x1E, {"\x1b\x01"}},
      {shift::kLeftShift, 35, {"H"}},
      {0, 35, {"h"}},
      {shift::kAlt, 0x3B, {}},  // F1 is no letter key
  };
  for (const HotKeyCase& c : cases) {
    EXPECT_EQ(HotKeyBytes(HotKey{c.mask, c.scan}), c.bytes) << int(c.mask) << " " << int(c.scan);
  }
}

TEST(HotKeyScannerTest, PassesOtherBytesAndStopsAtTheHotKey) {
  HotKeyScanner scanner({"\x1bh", "\x1bH"});
  HotKeyScanner::Result plain = scanner.Feed("dir\r\x1b[A");
  EXPECT_EQ(plain.forward, "dir\r\x1b[A");
  EXPECT_FALSE(plain.hot_key);

  HotKeyScanner::Result hot = scanner.Feed("ab\x1bHcd");
  EXPECT_EQ(hot.forward, "ab");
  EXPECT_TRUE(hot.hot_key);
}

TEST(HotKeyScannerTest, HoldsAnEscapeUntilItsNextByteComes) {
  HotKeyScanner scanner({"\x1bh"});
  HotKeyScanner::Result first = scanner.Feed("x\x1b");
  EXPECT_EQ(first.forward, "x");
  EXPECT_TRUE(scanner.Holding());
  HotKeyScanner::Result second = scanner.Feed("h");
  EXPECT_TRUE(second.hot_key);
  EXPECT_EQ(second.forward, "");

  HotKeyScanner other({"\x1bh"});
  other.Feed("\x1b");
  HotKeyScanner::Result arrow = other.Feed("[A");
  EXPECT_EQ(arrow.forward, "\x1b[A");
  EXPECT_FALSE(arrow.hot_key);

  HotKeyScanner lone({"\x1bh"});
  lone.Feed("\x1b");
  EXPECT_EQ(lone.Flush(), "\x1b");
  EXPECT_FALSE(lone.Holding());
}

// A stock xterm sends Alt-H as "è" (UTF-8 C3 A8), which a read may cut in two.
TEST(HotKeyScannerTest, TheEightBitAltHEndsTheChildEvenWhenCut) {
  HotKeyScanner scanner(HotKeyBytes(HotKey{shift::kAlt, 0x23}));
  HotKeyScanner::Result first = scanner.Feed("dir\xC3");
  EXPECT_EQ(first.forward, "dir");
  EXPECT_TRUE(scanner.Holding());
  EXPECT_TRUE(scanner.Feed("\xA8").hot_key);
  EXPECT_EQ(scanner.Feed("caf\xC3\xA9").forward, "caf\xC3\xA9");  // "é" is no hot key
}

TEST(TerminalBytesTest, PasteBracketsNeverReachAChild) {
  EXPECT_EQ(WithoutPasteBrackets("a\x1B[200~dir\r\x1B[201~\x1B[B"), "adir\r\x1B[B");
}

TEST(HotKeyScannerTest, WithoutAHotKeyEverythingPasses) {
  HotKeyScanner scanner({});
  HotKeyScanner::Result result = scanner.Feed("\x1bh\x1b");
  EXPECT_EQ(result.forward, "\x1bh\x1b");
  EXPECT_FALSE(scanner.Holding());
}

TEST(SplitCommandTailTest, SplitsAtBlanksAndTabs) {
  EXPECT_EQ(SplitCommandTail(""), std::vector<std::string>{});
  EXPECT_EQ(SplitCommandTail("   "), std::vector<std::string>{});
  EXPECT_EQ(SplitCommandTail("/c TAPETMP.BAT"), (std::vector<std::string>{"/c", "TAPETMP.BAT"}));
  EXPECT_EQ(SplitCommandTail(" /c  DBFCONV.EXE\tDATA\\A.TXT DATA\\A.DBF "),
            (std::vector<std::string>{"/c", "DBFCONV.EXE", "DATA\\A.TXT", "DATA\\A.DBF"}));
}

}  // namespace
}  // namespace machine
