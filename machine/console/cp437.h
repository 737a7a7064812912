// Code page 437: the glyph of every byte as UTF-8, and typed characters back to bytes.
// Bytes 00h-1Fh and 7Fh have glyphs too (☺ ☻ ♥ … ⌂), so screen content drawn through
// this table can never reach a terminal as a control sequence.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace machine {

// The UTF-8 glyph of a CP437 byte (byte 00h is drawn as a blank).
std::string_view Cp437Glyph(uint8_t byte);
// The CP437 byte showing a Unicode character, if there is one.
std::optional<uint8_t> Cp437FromUnicode(char32_t code_point);
// CP437 bytes as UTF-8 text.
std::string Cp437ToUtf8(std::string_view bytes);

}  // namespace machine
