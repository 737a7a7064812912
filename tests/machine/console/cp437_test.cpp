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

TEST(Cp437, KnownGlyphsAndTypedCharacters) {
  EXPECT_EQ(Cp437Glyph(0x01), "☺");
  EXPECT_EQ(Cp437Glyph(0x7F), "⌂");
  EXPECT_EQ(Cp437Glyph(0x9B), "¢");
  EXPECT_EQ(Cp437Glyph(0xC9), "╔");
  EXPECT_EQ(Cp437FromUnicode(U' '), 0x20);
  EXPECT_EQ(Cp437FromUnicode(U'é'), 0x82);
  EXPECT_EQ(Cp437FromUnicode(U'β'), 0xE1);  // typed beta shows as the sharp s glyph
  EXPECT_FALSE(Cp437FromUnicode(U'€').has_value());
  EXPECT_EQ(Cp437ToUtf8("A\x01\xB0"), "A☺░");
}

}  // namespace
}  // namespace machine
