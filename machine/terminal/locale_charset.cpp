#include "machine/terminal/locale_charset.h"

#include <langinfo.h>

#include <climits>
#include <clocale>
#include <cstring>
#include <cwchar>
#include <string_view>

#include "machine/console/cp437.h"
#include "machine/console/utf8.h"

namespace machine {
namespace {

// The nearest ASCII character of each glyph: bytes 00h-1Fh, then 7Fh-FFh.
constexpr std::string_view kAsciiLow = " @@*****#o#oodd*><|!PS-|^v><L-^v";
constexpr std::string_view kAsciiHigh =
    "^"
    "CueaaaaceeeiiiAA" "EaAooouuyOUcLYPf" "aiounNao?--%%!<>" "#:#|++++++|+++++"
    "++++-++++++++=++" "+++++++++++#_||-" "aBGpEsutOOOd8oen" "=+><||/~o..vn2# ";
static_assert(kAsciiLow.size() == 0x20 && kAsciiHigh.size() == 0x81);

// The VT100 alternate characters (as terminfo's acsc names them) that draw a glyph,
// the first the terminal has taken.
struct AlternateChoice {
  std::string_view cp437;
  std::string_view letters;
};
constexpr AlternateChoice kAlternates[] = {
    {"\xDA\xC9\xD5\xD6", "l"}, {"\xBF\xBB\xB8\xB7", "k"}, {"\xC0\xC8\xD4\xD3", "m"},
    {"\xD9\xBC\xBE\xBD", "j"}, {"\xC3\xCC\xC6\xC7", "t"}, {"\xB4\xB9\xB5\xB6", "u"},
    {"\xC1\xCA\xCF\xD0", "v"}, {"\xC2\xCB\xD1\xD2", "w"}, {"\xC5\xCE\xD8\xD7", "n"},
    {"\xC4\xCD", "q"},         {"\xB3\xBA", "x"},         {"\xB0", "ha"},
    {"\xB1\xB2", "a"},         {"\xDB", "0"},             {"\x04", "`"},
    {"\xF8", "f"},             {"\xF1", "g"},             {"\x07\xF9\xFA", "~"},
    {"\xF3", "y"},             {"\xF2", "z"},             {"\xE3", "{"},
    {"\x9C", "}"},             {"\x1A", "+"},             {"\x1B", ","},
    {"\x18", "-"},             {"\x19", "."},
};

char NearestAscii(uint8_t byte) {
  if (byte < 0x20) return kAsciiLow[byte];
  if (byte >= 0x7F) return kAsciiHigh[byte - 0x7F];
  return static_cast<char>(byte);
}

// What the terminal writes for each VT100 alternate character, from acsc's pairs.
std::array<std::string, 128> AlternateMap(const TerminalCaps& caps) {
  std::array<std::string, 128> map;
  if (caps.alternate_on.empty()) return map;
  const std::string& pairs = caps.alternate_characters;
  for (std::size_t i = 0; i + 1 < pairs.size(); i += 2) {
    const auto letter = static_cast<uint8_t>(pairs[i]);
    if (letter < 128) map[letter] = pairs.substr(i + 1, 1);
  }
  return map;
}

std::optional<TerminalGlyph> AlternateGlyph(uint8_t byte, const std::array<std::string, 128>& map) {
  for (const AlternateChoice& choice : kAlternates) {
    if (choice.cp437.find(static_cast<char>(byte)) == std::string_view::npos) continue;
    for (char letter : choice.letters) {
      const std::string& drawn = map[static_cast<uint8_t>(letter)];
      if (!drawn.empty()) return TerminalGlyph{drawn, true};
    }
  }
  return std::nullopt;
}

// The locale's own bytes for the glyph, if it has the character.
std::optional<std::string> LocaleBytes(uint8_t byte) {
  const char32_t code_point = DecodeUtf8(Cp437Glyph(byte)).code_point;
  char bytes[MB_LEN_MAX];
  std::mbstate_t state{};
  const std::size_t length = std::wcrtomb(bytes, static_cast<wchar_t>(code_point), &state);
  if (length == static_cast<std::size_t>(-1) || length == 0) return std::nullopt;
  return std::string(bytes, length);
}

TerminalGlyph GlyphIn(uint8_t byte, const std::array<std::string, 128>& alternates) {
  if (byte >= 0x20 && byte < 0x7F) return {std::string(1, static_cast<char>(byte))};
  if (std::optional<std::string> own = LocaleBytes(byte)) return {*own};
  if (std::optional<TerminalGlyph> alternate = AlternateGlyph(byte, alternates)) return *alternate;
  return {std::string(1, NearestAscii(byte))};
}

bool CodesetIsUtf8() {
  const std::string_view codeset = nl_langinfo(CODESET);
  return codeset == "UTF-8" || codeset == "utf8";
}

}  // namespace

LocaleCharset ReadLocaleCharset(const TerminalCaps& caps) {
  const std::string kept = std::setlocale(LC_CTYPE, nullptr);
  std::setlocale(LC_CTYPE, "");
  LocaleCharset charset;
  charset.utf8 = CodesetIsUtf8();
  const std::array<std::string, 128> alternates = AlternateMap(caps);
  for (int byte = 0; byte < 256; ++byte) {
    const auto cp437 = static_cast<uint8_t>(byte);
    charset.glyphs[cp437] = charset.utf8 ? TerminalGlyph{std::string(Cp437Glyph(cp437))}
                                         : GlyphIn(cp437, alternates);
    charset.text[cp437] = charset.glyphs[cp437].alternate ? std::string(1, NearestAscii(cp437))
                                                          : charset.glyphs[cp437].bytes;
  }
  if (!charset.utf8) {
    for (int byte = 0x80; byte < 0x100; ++byte) {
      const std::wint_t wide = std::btowc(byte);
      charset.high_characters[static_cast<std::size_t>(byte - 0x80)] =
          wide == WEOF ? 0 : static_cast<char32_t>(wide);
    }
  }
  std::setlocale(LC_CTYPE, kept.c_str());
  return charset;
}

}  // namespace machine
