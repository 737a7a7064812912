#include "browse/search_match.h"

#include <array>
#include <cstdint>

namespace browse {

namespace {

// Letters a to z folded to capitals, every other byte as it is.
constexpr std::array<uint8_t, 256> kFolded = [] {
  std::array<uint8_t, 256> folded{};
  for (int c = 0; c < 256; ++c) folded[c] = static_cast<uint8_t>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
  return folded;
}();

uint8_t Folded(char c) { return kFolded[static_cast<uint8_t>(c)]; }

}  // namespace

// Texts are at most 32 characters: trying each position where the first character
// matches costs less than folding copies of both.
bool ContainsIgnoringCase(std::string_view text, std::string_view wanted) {
  if (wanted.empty() || wanted.size() > text.size()) return false;
  const uint8_t first = Folded(wanted[0]);
  const std::size_t last_start = text.size() - wanted.size();
  for (std::size_t at = 0; at <= last_start; ++at) {
    if (Folded(text[at]) != first) continue;
    std::size_t i = 1;
    while (i < wanted.size() && Folded(text[at + i]) == Folded(wanted[i])) ++i;
    if (i == wanted.size()) return true;
  }
  return false;
}

}  // namespace browse
