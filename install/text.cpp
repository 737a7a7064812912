#include "install/text.h"

#include <array>

namespace install {

std::string TrimLeft(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  return first == std::string_view::npos ? std::string() : std::string(text.substr(first));
}

std::string TrimRight(std::string_view text) {
  const std::size_t last = text.find_last_not_of(' ');
  return last == std::string_view::npos ? std::string() : std::string(text.substr(0, last + 1));
}

std::string Trim(std::string_view text) { return TrimLeft(TrimRight(text)); }

std::string RemoveSpaces(std::string_view text) {
  std::string result;
  for (char c : text)
    if (c != ' ') result += c;
  return result;
}

std::string PadRight(std::string_view text, std::size_t width) {
  std::string result(text);
  if (result.size() < width) result.append(width - result.size(), ' ');
  return result;
}

std::string PadLeft(std::string_view text, std::size_t width) {
  if (text.size() >= width) return std::string(text);
  return std::string(width - text.size(), ' ') + std::string(text);
}

std::string Centre(std::string_view text, std::size_t width) {
  if (text.size() >= width) return std::string(text);
  return PadRight(std::string((width - text.size()) / 2, ' ') + std::string(text), width);
}

std::string NumberText(int64_t number, std::size_t width) {
  return PadLeft(std::to_string(number), width);
}

std::string CapText(std::string text) {
  if (text.size() > kMaxText) text.resize(kMaxText);
  return text;
}

namespace {

constexpr std::array<uint8_t, 256> MakeUpperTable() {
  std::array<uint8_t, 256> table{};
  for (int i = 0; i < 256; ++i) table[i] = static_cast<uint8_t>(i);
  for (int c = 'a'; c <= 'z'; ++c) table[c] = static_cast<uint8_t>(c - 'a' + 'A');
  // Letters with a capital of their own in code page 437.
  table[0x81] = 0x9A;  // u umlaut
  table[0x82] = 0x90;  // e acute
  table[0x84] = 0x8E;  // a umlaut
  table[0x86] = 0x8F;  // a ring
  table[0x87] = 0x80;  // c cedilla
  table[0x91] = 0x92;  // ae
  table[0x94] = 0x99;  // o umlaut
  table[0xA4] = 0xA5;  // n tilde
  // The others lose their accent.
  for (int c : {0x83, 0x85, 0xA0}) table[c] = 'A';
  for (int c : {0x88, 0x89, 0x8A}) table[c] = 'E';
  for (int c : {0x8B, 0x8C, 0x8D, 0xA1}) table[c] = 'I';
  for (int c : {0x93, 0x95, 0xA2}) table[c] = 'O';
  for (int c : {0x96, 0x97, 0xA3}) table[c] = 'U';
  table[0x98] = 'Y';
  return table;
}

constexpr std::array<uint8_t, 256> kUpper = MakeUpperTable();

}  // namespace

uint8_t UpperCase(uint8_t c) { return kUpper[c]; }
char UpperCase(char c) { return static_cast<char>(kUpper[static_cast<uint8_t>(c)]); }

std::string UpperCase(std::string_view text) {
  std::string result(text);
  for (char& c : result) c = UpperCase(c);
  return result;
}

bool IsWordChar(uint8_t c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
         (c >= 128 && c <= 167);
}

}  // namespace install
