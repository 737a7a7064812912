#include "machine/console/cp437.h"

#include <gtest/gtest.h>

namespace machine {
namespace {

// One code point per glyph, and never a C0 or C1 control or DEL.
char32_t OnlyCodePoint(std::string_view glyph) {
  std::u32string decoded;
  for (std::size_t i = 0; i < glyph.size();) {
    const auto lead = static_cast<uint8_t>(glyph[i]);
    const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    char32_t code_point = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) code_point = code_point << 6 | (glyph[i + k] & 0x3F);
    decoded += code_point;
    i += length;
  }
  EXPECT_EQ(decoded.size(), 1u) << glyph;
  return decoded.empty() ? 0 : decoded[0];
}

TEST(Cp437, EveryByteHasAPrintableGlyphThatMapsBack) {
  for (int byte = 0; byte < 256; ++byte) {
    const char32_t code_point = OnlyCodePoint(Cp437Glyph(static_cast<uint8_t>(byte)));
    EXPECT_FALSE(code_point < 0x20 || (code_point >= 0x7F && code_point < 0xA0)) << byte;
    if (byte == 0) continue;  // drawn as a blank, typed back as the space
    EXPECT_EQ(Cp437FromUnicode(code_point), byte) << byte;
  }
}

// The pairs of (UTF-8, CP437) that the screen, the keyboard, the child programs and the
// companions' listings all go by. kBoth: the byte's glyph, typed back as the byte;
// kTyped: a look-alike typed for that glyph; kNone: no byte shows it.
enum class Way { kBoth, kTyped, kNone };
struct Pair {
  std::string_view utf8;
  int byte;  // -1 for kNone
  Way way;
  bool in_text;  // a listing writes it as this byte (not a byte DOS acts on)
};
constexpr Pair kPairs[] = {
    {" ", 0x20, Way::kBoth, true},
    {"A", 0x41, Way::kBoth, true},
    {"☺", 0x01, Way::kBoth, true},
    {"•", 0x07, Way::kBoth, false},  // bell
    {"◘", 0x08, Way::kBoth, false},  // backspace
    {"○", 0x09, Way::kBoth, false},  // tab
    {"◙", 0x0A, Way::kBoth, false},  // line feed
    {"♪", 0x0D, Way::kBoth, false},  // carriage return
    {"¶", 0x14, Way::kBoth, true},
    {"§", 0x15, Way::kBoth, true},
    {"→", 0x1A, Way::kBoth, false},  // end of a text file
    {"←", 0x1B, Way::kBoth, false},  // escape
    {"⌂", 0x7F, Way::kBoth, true},
    {"Ç", 0x80, Way::kBoth, true},
    {"é", 0x82, Way::kBoth, true},
    {"¢", 0x9B, Way::kBoth, true},
    {"₧", 0x9E, Way::kBoth, true},
    {"░", 0xB0, Way::kBoth, true},
    {"╔", 0xC9, Way::kBoth, true},
    {"█", 0xDB, Way::kBoth, true},
    {"ß", 0xE1, Way::kBoth, true},
    {"β", 0xE1, Way::kTyped, true},
    {"Σ", 0xE4, Way::kBoth, true},
    {"∑", 0xE4, Way::kTyped, true},
    {"µ", 0xE6, Way::kBoth, true},
    {"μ", 0xE6, Way::kTyped, true},
    {"Ω", 0xEA, Way::kBoth, true},
    {"\u2126", 0xEA, Way::kTyped, true},  // the ohm sign
    {"φ", 0xED, Way::kBoth, true},
    {"ø", 0xED, Way::kTyped, true},
    {"ε", 0xEE, Way::kBoth, true},
    {"∈", 0xEE, Way::kTyped, true},
    {"¦", 0x7C, Way::kTyped, true},
    {"∙", 0xF9, Way::kBoth, true},
    {"·", 0xFA, Way::kBoth, true},
    {"■", 0xFE, Way::kBoth, true},
    {"\u00A0", 0xFF, Way::kBoth, true},
    {"€", -1, Way::kNone, false},
    {"’", -1, Way::kNone, false},
    {"\xC2\x9B", -1, Way::kNone, false},  // C1 control
    {"\xC3", -1, Way::kNone, false},       // cut short
    {"\xC3\xA9x", -1, Way::kNone, false}, // more than one character
};

TEST(Cp437, EachPairBothWays) {
  for (const Pair& pair : kPairs) {
    SCOPED_TRACE(pair.utf8);
    const std::optional<uint8_t> byte = pair.byte < 0 ? std::nullopt : std::optional<uint8_t>(pair.byte);
    EXPECT_EQ(Cp437FromUtf8(pair.utf8), byte);
    EXPECT_EQ(Cp437TextByte(pair.utf8), pair.in_text ? byte : std::nullopt);
    if (pair.way == Way::kBoth) {
      EXPECT_EQ(Cp437Glyph(static_cast<uint8_t>(pair.byte)), pair.utf8);
    } else if (pair.way == Way::kTyped) {
      EXPECT_NE(Cp437Glyph(static_cast<uint8_t>(pair.byte)), pair.utf8);
    }
  }
  EXPECT_EQ(Cp437Glyph(0x00), " ");
}

// The console's output as a terminal is to show it: the console's controls stay
// controls, every other byte is its glyph.
TEST(Cp437, BytesAsText) {
  EXPECT_EQ(Cp437ToUtf8("A\x01\xB0\r\n\x1B"), "A☺░♪◙←");
  EXPECT_EQ(Cp437ToUtf8("A\x01\xB0\r\n\x1B\x1A\x07", true), "A☺░\r\n\x1B→\x07");
}

}  // namespace
}  // namespace machine
