#include "machine/console/key_codes.h"

#include <array>

namespace machine::key {
namespace {

// Scan codes of the US keyboard, by ASCII character (0 where no key gives it).
constexpr std::array<uint8_t, 128> BuildScanTable() {
  std::array<uint8_t, 128> scans{};
  constexpr struct {
    const char* characters;
    uint8_t first_scan;
  } kRows[] = {
      {"1234567890-=", 0x02}, {"!@#$%^&*()_+", 0x02}, {"qwertyuiop[]", 0x10},
      {"QWERTYUIOP{}", 0x10}, {"asdfghjkl;'`", 0x1E}, {"ASDFGHJKL:\"~", 0x1E},
      {"zxcvbnm,./", 0x2C},   {"ZXCVBNM<>?", 0x2C},
  };
  for (const auto& row : kRows) {
    for (int i = 0; row.characters[i] != '\0'; ++i) {
      scans[static_cast<std::size_t>(row.characters[i])] = static_cast<uint8_t>(row.first_scan + i);
    }
  }
  scans['\\'] = 0x2B;
  scans['|'] = 0x2B;
  scans[' '] = 0x39;
  scans['\r'] = 0x1C;
  scans['\n'] = 0x1C;
  scans['\t'] = 0x0F;
  scans['\b'] = 0x0E;
  scans[0x1B] = 0x01;
  return scans;
}

constexpr std::array<uint8_t, 128> kScans = BuildScanTable();

}  // namespace

KeyWord CharacterKey(uint8_t character) {
  if (character >= 0x80) return MakeKey(0, character);
  return MakeKey(kScans[character], character);
}

}  // namespace machine::key
