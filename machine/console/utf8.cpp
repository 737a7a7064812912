#include "machine/console/utf8.h"

#include <cstdint>

namespace machine {
namespace {

std::size_t LengthOf(uint8_t lead) {
  if (lead < 0x80) return 1;
  if (lead < 0xC2) return 0;  // a continuation byte, or an overlong two-byte form
  if (lead < 0xE0) return 2;
  if (lead < 0xF0) return 3;
  return lead <= 0xF4 ? 4 : 0;
}

// The range of the byte after lead: narrower after the leads whose full range would
// allow overlong forms, surrogates or code points past U+10FFFF.
bool SecondByteFits(uint8_t lead, uint8_t second) {
  switch (lead) {
    case 0xE0: return second >= 0xA0 && second <= 0xBF;
    case 0xED: return second >= 0x80 && second <= 0x9F;
    case 0xF0: return second >= 0x90 && second <= 0xBF;
    case 0xF4: return second >= 0x80 && second <= 0x8F;
    default: return (second & 0xC0) == 0x80;
  }
}

}  // namespace

Utf8Character DecodeUtf8(std::string_view text) {
  if (text.empty()) return {Utf8Result::kUnfinished};
  const auto lead = static_cast<uint8_t>(text[0]);
  const std::size_t length = LengthOf(lead);
  if (length == 0) return {Utf8Result::kMalformed};
  if (length == 1) return {Utf8Result::kCharacter, lead, 1};
  char32_t code_point = lead & (0x7Fu >> length);
  for (std::size_t i = 1; i < length; ++i) {
    if (i >= text.size()) return {Utf8Result::kUnfinished};
    const auto byte = static_cast<uint8_t>(text[i]);
    const bool fits = i == 1 ? SecondByteFits(lead, byte) : (byte & 0xC0) == 0x80;
    if (!fits) return {Utf8Result::kMalformed};
    code_point = code_point << 6 | (byte & 0x3Fu);
  }
  return {Utf8Result::kCharacter, code_point, length};
}

}  // namespace machine
