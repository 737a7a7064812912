/*
 * Turns raw path bytes into a text to index and match, and into one to print. The SQL function
 * that fills the text index and the check of patterns against found rows share the first, so both
 * see the same form. The second goes through the bytes one UTF-8 character at a time.
 */
#include "index/store/path_text.h"

#include <cstdint>

namespace index_store {
namespace {

void AppendEscaped(std::string& out, uint8_t byte) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += "\\x";
  out.push_back(kHex[byte >> 4]);
  out.push_back(kHex[byte & 0xF]);
}

// The length of the valid UTF-8 character at the start of bytes; 0 when the bytes
// there are no valid character (overlong forms and surrogates included).
std::size_t Utf8Length(std::string_view bytes) {
  const auto byte = [&](std::size_t i) { return static_cast<uint8_t>(bytes[i]); };
  const uint8_t lead = byte(0);
  std::size_t length = 0;
  uint32_t code = 0;
  if (lead < 0x80) return 1;
  // 0xC0 and 0xC1 could only begin overlong forms, so the overlong test below needs no case for
  // two bytes.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    code = lead & 0x1Fu;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    code = lead & 0x0Fu;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    code = lead & 0x07u;
  } else {
    return 0;
  }
  if (bytes.size() < length) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return 0;
    code = code << 6 | (byte(i) & 0x3Fu);
  }
  // E0 80 AF decodes to 0x2F, below 0x800, and is refused.
  const bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
  const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
  return overlong || surrogate || code > 0x10FFFF ? 0 : length;
}

bool IsControl(std::string_view character) {
  const auto lead = static_cast<uint8_t>(character[0]);
  if (character.size() == 1) return lead < 0x20 || lead == 0x7F;
  // U+0080 to U+009F.
  return character.size() == 2 && lead == 0xC2 && static_cast<uint8_t>(character[1]) < 0xA0;
}

}  // namespace

// Removing a volume computes this text anew to delete its entries, so a changed result would no
// longer fit indexes already written.
std::string SearchText(std::string_view stored_path) {
  std::string_view path = stored_path;
  // Prefixes may be mixed: ".//./a" loses "./", "/" and "./" in turn and ends as "/a", while ".a"
  // keeps its dot.
  while (true) {
    if (path.starts_with("/")) {
      path.remove_prefix(1);
    } else if (path.starts_with("./")) {
      path.remove_prefix(2);
    } else {
      break;
    }
  }
  if (path == ".") path = {};
  while (path.ends_with("/")) path.remove_suffix(1);
  return "/" + std::string(path);
}

std::string Printable(std::string_view bytes, Backslash backslash) {
  std::string out;
  out.reserve(bytes.size());
  for (std::size_t at = 0; at < bytes.size();) {
    const std::size_t length = Utf8Length(bytes.substr(at));
    // An invalid byte is taken alone, so the loop moves on and the next byte may start a
    // character.
    const std::string_view character = bytes.substr(at, length == 0 ? 1 : length);
    if (length == 0 || IsControl(character)) {
      for (const char byte : character) AppendEscaped(out, static_cast<uint8_t>(byte));
    } else if (character == "\\" && backslash == Backslash::kDoubled) {
      out += "\\\\";
    } else {
      out.append(character);
    }
    at += character.size();
  }
  return out;
}

}  // namespace index_store
