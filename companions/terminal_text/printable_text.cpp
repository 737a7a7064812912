#include "companions/terminal_text/printable_text.h"

#include <cstdint>

#include "machine/console/utf8.h"

namespace companions {

std::size_t Utf8Length(std::string_view text, std::size_t i) {
  const machine::Utf8Character decoded = machine::DecodeUtf8(text.substr(i));
  return decoded.result == machine::Utf8Result::kCharacter && decoded.length > 1 ? decoded.length : 0;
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
