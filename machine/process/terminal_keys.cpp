#include "machine/process/terminal_keys.h"

#include <array>
#include <cctype>

#include "machine/console/cp437.h"
#include "machine/process/child.h"

namespace machine {
namespace {

// The letter and digit keys of the US keyboard, by scan code.
struct KeyRow {
  uint8_t first_scan;
  std::string_view characters;
};
constexpr std::array<KeyRow, 4> kKeyRows{{
    {0x02, "1234567890"},
    {0x10, "qwertyuiop"},
    {0x1E, "asdfghjkl"},
    {0x2C, "zxcvbnm"},
}};

char LetterOfScan(uint8_t scan) {
  for (const KeyRow& row : kKeyRows) {
    if (scan >= row.first_scan && scan < row.first_scan + row.characters.size()) {
      return row.characters[scan - row.first_scan];
    }
  }
  return 0;
}

// Alt with a digit has scan codes of its own: Alt-1 78h .. Alt-0 81h.
char AltCharacterOfScan(uint8_t scan) {
  if (scan >= 0x78 && scan <= 0x81) return "1234567890"[scan - 0x78];
  return LetterOfScan(scan);
}

// Grey and function keys (character 0 or E0h), xterm style.
struct SequenceKey {
  uint8_t scan;
  std::string_view bytes;
};
constexpr SequenceKey kSequenceKeys[] = {
    {0x48, "\x1b[A"},     {0x50, "\x1b[B"},     {0x4D, "\x1b[C"},     {0x4B, "\x1b[D"},
    {0x47, "\x1b[H"},     {0x4F, "\x1b[F"},     {0x49, "\x1b[5~"},    {0x51, "\x1b[6~"},
    {0x52, "\x1b[2~"},    {0x53, "\x1b[3~"},    {0x0F, "\x1b[Z"},     {0x73, "\x1b[1;5D"},
    {0x74, "\x1b[1;5C"},  {0x77, "\x1b[1;5H"},  {0x75, "\x1b[1;5F"},  {0x84, "\x1b[5;5~"},
    {0x76, "\x1b[6;5~"},  {0x8D, "\x1b[1;5A"},  {0x91, "\x1b[1;5B"},
    // F1-F10
    {0x3B, "\x1bOP"},     {0x3C, "\x1bOQ"},     {0x3D, "\x1bOR"},     {0x3E, "\x1bOS"},
    {0x3F, "\x1b[15~"},   {0x40, "\x1b[17~"},   {0x41, "\x1b[18~"},   {0x42, "\x1b[19~"},
    {0x43, "\x1b[20~"},   {0x44, "\x1b[21~"},
    // Shift-F1..F10
    {0x54, "\x1b[1;2P"},  {0x55, "\x1b[1;2Q"},  {0x56, "\x1b[1;2R"},  {0x57, "\x1b[1;2S"},
    {0x58, "\x1b[15;2~"}, {0x59, "\x1b[17;2~"}, {0x5A, "\x1b[18;2~"}, {0x5B, "\x1b[19;2~"},
    {0x5C, "\x1b[20;2~"}, {0x5D, "\x1b[21;2~"},
    // Ctrl-F1..F10
    {0x5E, "\x1b[1;5P"},  {0x5F, "\x1b[1;5Q"},  {0x60, "\x1b[1;5R"},  {0x61, "\x1b[1;5S"},
    {0x62, "\x1b[15;5~"}, {0x63, "\x1b[17;5~"}, {0x64, "\x1b[18;5~"}, {0x65, "\x1b[19;5~"},
    {0x66, "\x1b[20;5~"}, {0x67, "\x1b[21;5~"},
    // Alt-F1..F10
    {0x68, "\x1b[1;3P"},  {0x69, "\x1b[1;3Q"},  {0x6A, "\x1b[1;3R"},  {0x6B, "\x1b[1;3S"},
    {0x6C, "\x1b[15;3~"}, {0x6D, "\x1b[17;3~"}, {0x6E, "\x1b[18;3~"}, {0x6F, "\x1b[19;3~"},
    {0x70, "\x1b[20;3~"}, {0x71, "\x1b[21;3~"},
};

std::string ExtendedKeyBytes(uint8_t scan) {
  for (const SequenceKey& key : kSequenceKeys) {
    if (key.scan == scan) return std::string(key.bytes);
  }
  if (char letter = AltCharacterOfScan(scan)) return std::string{'\x1b', letter};
  return {};
}

std::string CharacterBytes(uint8_t character) {
  switch (character) {
    case 0x08: return "\x7f";  // Backspace, as terminals send it
    case 0x0D: return "\r";
    default: break;
  }
  if (character < 0x80) return std::string(1, static_cast<char>(character));
  return std::string(Cp437Glyph(character));
}

}  // namespace

std::string TerminalBytes(KeyWord key) {
  uint8_t character = KeyCharacter(key);
  uint8_t scan = KeyScan(key);
  bool extended = character == 0 || (character == 0xE0 && scan != 0);
  return extended ? ExtendedKeyBytes(scan) : CharacterBytes(character);
}

std::string TerminalBytes(const std::vector<KeyWord>& keys) {
  std::string bytes;
  for (KeyWord key : keys) bytes += TerminalBytes(key);
  return bytes;
}

std::vector<std::string> HotKeyBytes(const HotKey& hot_key) {
  char letter = LetterOfScan(hot_key.scan_code);
  if (letter == 0) return {};
  bool alt = hot_key.shift_mask & shift::kAlt;
  bool ctrl = hot_key.shift_mask & shift::kCtrl;
  bool shifted = hot_key.shift_mask & (shift::kLeftShift | shift::kRightShift);
  std::string prefix = alt ? "\x1b" : "";
  if (ctrl) {
    if (!std::isalpha(static_cast<unsigned char>(letter))) return {};
    return {prefix + static_cast<char>(letter & 0x1F)};
  }
  char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
  std::vector<std::string> sequences;
  if (!shifted) sequences.push_back(prefix + letter);
  if (shifted || (alt && upper != letter)) sequences.push_back(prefix + upper);
  if (alt && upper != letter) {
    // Alt as the eighth bit: the byte 0x80 | letter, or in a UTF-8 locale that Latin-1
    // character ("è" for Alt-h), as a stock xterm sends it.
    for (const std::string& sequence : std::vector<std::string>(sequences)) {
      const char32_t meta = 0x80 | static_cast<unsigned char>(sequence.back());
      sequences.push_back(std::string(1, static_cast<char>(0xC0 | meta >> 6)) +
                          static_cast<char>(0x80 | (meta & 0x3F)));
      sequences.push_back(std::string(1, static_cast<char>(meta)));
    }
  }
  return sequences;
}

std::string WithoutMouseReports(std::string_view bytes) {
  std::string kept;
  size_t position = 0;
  while (position < bytes.size()) {
    const size_t start = bytes.find("\x1B[<", position);
    const size_t end = start == std::string_view::npos ? start : bytes.find_first_of("Mm", start);
    if (end == std::string_view::npos) break;
    kept.append(bytes.substr(position, start - position));
    position = end + 1;
  }
  kept.append(bytes.substr(position));
  return kept;
}

std::string WithoutPasteBrackets(std::string_view bytes) {
  std::string kept(bytes);
  for (std::string_view bracket : {"\x1B[200~", "\x1B[201~"}) {
    for (size_t at; (at = kept.find(bracket)) != std::string::npos;) kept.erase(at, bracket.size());
  }
  return kept;
}

HotKeyScanner::Result HotKeyScanner::Feed(std::string_view bytes) {
  std::string data = held_ + std::string(bytes);
  held_.clear();
  for (size_t i = 0; i < data.size(); ++i) {
    std::string_view rest = std::string_view(data).substr(i);
    for (const std::string& sequence : sequences_) {
      if (rest.starts_with(sequence)) return {data.substr(0, i), true};
    }
    for (const std::string& sequence : sequences_) {
      if (rest.size() < sequence.size() && std::string_view(sequence).starts_with(rest)) {
        held_ = std::string(rest);
        return {data.substr(0, i), false};
      }
    }
  }
  return {data, false};
}

std::string HotKeyScanner::Flush() {
  std::string held;
  held.swap(held_);
  return held;
}

}  // namespace machine
