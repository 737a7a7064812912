#include "machine/console/cp437.h"

#include <array>
#include <unordered_map>

#include "machine/console/utf8.h"

namespace machine {
namespace {

constexpr std::array<std::string_view, 256> kGlyphs = {
    " ", "☺", "☻", "♥", "♦", "♣", "♠", "•", "◘", "○", "◙", "♂", "♀", "♪", "♫", "☼",
    "►", "◄", "↕", "‼", "¶", "§", "▬", "↨", "↑", "↓", "→", "←", "∟", "↔", "▲", "▼",
    " ", "!", "\"", "#", "$", "%", "&", "'", "(", ")", "*", "+", ",", "-", ".", "/",
    "0", "1", "2", "3", "4", "5", "6", "7", "8", "9", ":", ";", "<", "=", ">", "?",
    "@", "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O",
    "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z", "[", "\\", "]", "^", "_",
    "`", "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n", "o",
    "p", "q", "r", "s", "t", "u", "v", "w", "x", "y", "z", "{", "|", "}", "~", "⌂",
    "Ç", "ü", "é", "â", "ä", "à", "å", "ç", "ê", "ë", "è", "ï", "î", "ì", "Ä", "Å",
    "É", "æ", "Æ", "ô", "ö", "ò", "û", "ù", "ÿ", "Ö", "Ü", "¢", "£", "¥", "₧", "ƒ",
    "á", "í", "ó", "ú", "ñ", "Ñ", "ª", "º", "¿", "⌐", "¬", "½", "¼", "¡", "«", "»",
    "░", "▒", "▓", "│", "┤", "╡", "╢", "╖", "╕", "╣", "║", "╗", "╝", "╜", "╛", "┐",
    "└", "┴", "┬", "├", "─", "┼", "╞", "╟", "╚", "╔", "╩", "╦", "╠", "═", "╬", "╧",
    "╨", "╤", "╥", "╙", "╘", "╒", "╓", "╫", "╪", "┘", "┌", "█", "▄", "▌", "▐", "▀",
    "α", "ß", "Γ", "π", "Σ", "σ", "µ", "τ", "Φ", "Θ", "Ω", "δ", "∞", "φ", "ε", "∩",
    "≡", "±", "≥", "≤", "⌠", "⌡", "÷", "≈", "°", "∙", "·", "√", "ⁿ", "²", "■", "\u00A0",
};

// Characters typed that are commonly meant as a CP437 glyph of another code point.
struct Alias {
  char32_t code_point;
  uint8_t byte;
};
constexpr Alias kAliases[] = {
    {U'\u03B2', 0xE1},  // Greek beta for the sharp s glyph
    {U'\u03BC', 0xE6},  // Greek mu for the micro sign
    {U'\u2211', 0xE4},  // n-ary sum for sigma
    {U'\u03A9', 0xEA},  // Omega
    {U'\u2126', 0xEA},  // ohm sign
    {U'\u00F8', 0xED},  // o with stroke
    {U'\u2208', 0xEE},  // element of
    {U'\u00A6', 0x7C},  // broken bar
};

const std::unordered_map<char32_t, uint8_t>& ReverseMap() {
  static const std::unordered_map<char32_t, uint8_t> map = [] {
    std::unordered_map<char32_t, uint8_t> built;
    for (const Alias& alias : kAliases) built[alias.code_point] = alias.byte;
    for (int byte = 255; byte >= 1; --byte) {
      built[DecodeUtf8(kGlyphs[static_cast<std::size_t>(byte)]).code_point] = static_cast<uint8_t>(byte);
    }
    return built;
  }();
  return map;
}

}  // namespace

std::string_view Cp437Glyph(uint8_t byte) { return kGlyphs[byte]; }

std::optional<uint8_t> Cp437FromUnicode(char32_t code_point) {
  const auto& map = ReverseMap();
  const auto found = map.find(code_point);
  if (found == map.end()) return std::nullopt;
  return found->second;
}

std::optional<uint8_t> Cp437FromUtf8(std::string_view character) {
  const Utf8Character decoded = DecodeUtf8(character);
  if (decoded.result != Utf8Result::kCharacter || decoded.length != character.size()) return std::nullopt;
  return Cp437FromUnicode(decoded.code_point);
}

std::optional<uint8_t> Cp437TextByte(std::string_view character) {
  constexpr uint8_t kEndOfFile = 0x1A;
  const std::optional<uint8_t> byte = Cp437FromUtf8(character);
  if (!byte || IsConsoleControl(*byte) || *byte == kEndOfFile) return std::nullopt;
  return byte;
}

bool IsConsoleControl(uint8_t byte) {
  return byte == 0x07 || byte == 0x08 || byte == 0x09 || byte == 0x0A || byte == 0x0D || byte == 0x1B;
}

std::string Cp437ToUtf8(std::string_view bytes, bool keep_console_controls) {
  std::string text;
  text.reserve(bytes.size());
  for (char c : bytes) {
    const auto byte = static_cast<uint8_t>(c);
    if (keep_console_controls && IsConsoleControl(byte)) {
      text += c;
    } else {
      text += Cp437Glyph(byte);
    }
  }
  return text;
}

}  // namespace machine
