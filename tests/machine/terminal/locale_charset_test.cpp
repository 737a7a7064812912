// How CP437 bytes are written in each kind of locale, and what the terminal's own
// bytes mean where it is not UTF-8. The locales are C.UTF-8, C and ISO-8859-1
// (scripts/install-deps generates en_US.ISO-8859-1).
#include "machine/terminal/locale_charset.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cstdlib>

#include "machine/terminal/screen_painter.h"

namespace machine {
namespace {

constexpr const char* kLatin1 = "en_US.ISO-8859-1";

// xterm's alternate set: no board of squares (h) and no block (0).
TerminalCaps AlternateTerminal() {
  TerminalCaps caps;
  caps.move_template = "\x1B[%i%p1%d;%p2%dH";
  caps.clear = "\x1B[H\x1B[J";
  caps.attributes_off = "\x1B[m";
  caps.alternate_on = "\x1B(0";
  caps.alternate_off = "\x1B(B";
  caps.alternate_characters = "``aaffggjjkkllmmnnooppqqrrssttuuvvwwxxyyzz{{||}}~~";
  return caps;
}

LocaleCharset CharsetIn(const char* locale, const TerminalCaps& caps) {
  setenv("LC_ALL", locale, 1);
  const LocaleCharset charset = ReadLocaleCharset(caps);
  unsetenv("LC_ALL");
  return charset;
}

TEST(LocaleCharset, EachByteAsTheLocaleAndTheTerminalCanShowIt) {
  ASSERT_NE(std::setlocale(LC_CTYPE, kLatin1), nullptr) << kLatin1 << " missing: run scripts/install-deps";
  std::setlocale(LC_CTYPE, "C");
  struct Case {
    const char* locale;
    bool with_alternate_set;
    uint8_t byte;
    std::string_view bytes;
    bool alternate;
  };
  const Case cases[] = {
      {"C.UTF-8", true, 0xC9, "╔", false},
      {"C.UTF-8", true, 0x82, "é", false},
      {"C.UTF-8", true, 0x01, "☺", false},
      {"C", true, 0x41, "A", false},
      {"C", true, 0xC9, "l", true},   // ╔ as the frame's corner
      {"C", true, 0xCD, "q", true},   // ═
      {"C", true, 0xB3, "x", true},   // │
      {"C", true, 0xB0, "a", true},   // ░ as the checker board, the board of squares lacking
      {"C", true, 0xDB, "#", false},  // █, the alternate block lacking
      {"C", true, 0x82, "e", false},  // é
      {"C", true, 0x15, "S", false},  // §
      {"C", true, 0xDF, "-", false},  // ▀
      {"C", true, 0x01, "@", false},  // ☺
      {"C", true, 0xF8, "f", true},   // °, the alternate set's degree sign
      {"C", false, 0xC9, "+", false},
      {"C", false, 0xC4, "-", false},
      {"C", false, 0xBA, "|", false},
      {"C", false, 0xB1, ":", false},
      {kLatin1, true, 0x82, "\xE9", false},  // é is the locale's own
      {kLatin1, true, 0x15, "\xA7", false},  // §
      {kLatin1, true, 0xF8, "\xB0", false},  // °
      {kLatin1, true, 0xC9, "l", true},
      {kLatin1, true, 0x01, "@", false},
  };
  for (const Case& c : cases) {
    const TerminalCaps caps = c.with_alternate_set ? AlternateTerminal() : TerminalCaps{};
    const TerminalGlyph glyph = CharsetIn(c.locale, caps).glyphs[c.byte];
    SCOPED_TRACE(std::string(c.locale) + " " + std::to_string(c.byte));
    EXPECT_EQ(glyph.bytes, c.bytes);
    EXPECT_EQ(glyph.alternate, c.alternate);
  }
  // The last screen left as text has no alternate set: frames are ASCII there.
  const LocaleCharset c = CharsetIn("C", AlternateTerminal());
  EXPECT_EQ(c.text[0xC9], "+");
  EXPECT_EQ(c.text[0x82], "e");
  EXPECT_EQ(CharsetIn("C.UTF-8", AlternateTerminal()).text[0xC9], "╔");
  EXPECT_STREQ(std::setlocale(LC_CTYPE, nullptr), "C");  // the program's own stays C
}

TEST(LocaleCharset, TheTerminalsHighBytes) {
  const LocaleCharset latin1 = CharsetIn(kLatin1, {});
  EXPECT_FALSE(latin1.utf8);
  EXPECT_EQ(latin1.high_characters[0xE9 - 0x80], U'é');
  EXPECT_EQ(latin1.high_characters[0xA7 - 0x80], U'§');
  const LocaleCharset c = CharsetIn("C", {});
  EXPECT_FALSE(c.utf8);
  EXPECT_EQ(c.high_characters[0xE9 - 0x80], 0u);
  EXPECT_TRUE(CharsetIn("C.UTF-8", {}).utf8);
}

// A run of frame cells goes in one stretch of the alternate set, which is left before
// other text and at the end of every frame.
TEST(LocaleCharset, ThePainterSwitchesTheAlternateSetForRunsOfFrame) {
  const TerminalCaps caps = AlternateTerminal();
  const LocaleCharset charset = CharsetIn("C", caps);
  VideoMemory video;
  video.cursor_shape = CursorShape::kHidden;
  for (Cell& cell : video.cells) cell = {' ', 0x07};
  const std::string_view row = "\xC9\xCD\xBB" "A\x82" "\xBA";
  for (std::size_t i = 0; i < row.size(); ++i) video.cells[i] = {static_cast<uint8_t>(row[i]), 0x07};
  video.cells.back() = {0xC4, 0x07};
  ScreenPainter painter;
  painter.UseGlyphs(&charset.glyphs);
  const std::string bytes = painter.Paint(video, Display::kMono, caps, true);
  EXPECT_NE(bytes.find("\x1B(0lqk\x1B(BAe\x1B(0x\x1B(B "), std::string::npos);
  EXPECT_TRUE(bytes.ends_with("\x1B(B"));
  EXPECT_TRUE(std::none_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<uint8_t>(c) >= 0x80; }));
}

}  // namespace
}  // namespace machine
