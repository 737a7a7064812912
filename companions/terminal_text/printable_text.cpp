#include "companions/terminal_text/printable_text.h"

#include <cstdint>

namespace companions {
namespace {

// The range the second byte of a sequence must lie in; it rules out overlong forms,
// surrogates and code points past U+10FFFF.
struct SecondByte {
  uint8_t low = 0x80;
  uint8_t high = 0xBF;
};

SecondByte SecondByteAfter(uint8_t lead) {
  switch (lead) {
    case 0xE0: return {0xA0, 0xBF};
    case 0xED: return {0x80, 0x9F};
    case 0xF0: return {0x90, 0xBF};
    case 0xF4: return {0x80, 0x8F};
    default: return {};
  }
}

bool IsContinuation(uint8_t c) { return (c & 0xC0) == 0x80; }

}  // namespace

std::size_t Utf8Length(std::string_view text, std::size_t i) {
  const auto lead = static_cast<uint8_t>(text[i]);
  const std::size_t length = lead > 0xF4 ? 0 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
  if (length == 0 || i + length > text.size()) return 0;
  const auto second = static_cast<uint8_t>(text[i + 1]);
  const SecondByte range = SecondByteAfter(lead);
  if (second < range.low || second > range.high) return 0;
  for (std::size_t k = 2; k < length; ++k) {
    if (!IsContinuation(static_cast<uint8_t>(text[i + k]))) return 0;
  }
  return length;
}

std::string PrintableHostText(std::string_view text) {
  std::string printable;
  printable.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const auto c = static_cast<uint8_t>(text[i]);
    const std::size_t length = c < 0x80 ? 1 : Utf8Length(text, i);
    // C1 controls are the two-byte characters C2 80 to C2 9F.
    const bool c1 = length == 2 && c == 0xC2 && static_cast<uint8_t>(text[i + 1]) < 0xA0;
    if (length == 0 || c1 || c < 0x20 || c == 0x7F) {
      printable += '?';
      i += length == 0 ? 1 : length;
    } else {
      printable.append(text.substr(i, length));
      i += length;
    }
  }
  return printable;
}

}  // namespace companions
