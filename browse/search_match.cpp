#include "browse/search_match.h"

#include "machine/dos/names.h"

namespace browse {

namespace {

bool EqualIgnoringCase(const char* text, std::string_view wanted) {
  for (std::size_t i = 0; i < wanted.size(); ++i) {
    if (machine::dos::UpperAscii(text[i]) != machine::dos::UpperAscii(wanted[i])) return false;
  }
  return true;
}

}  // namespace

// Texts are at most 32 characters, so trying each position costs less than folding
// copies of both.
bool ContainsIgnoringCase(std::string_view text, std::string_view wanted) {
  if (wanted.empty() || wanted.size() > text.size()) return false;
  for (std::size_t at = 0; at + wanted.size() <= text.size(); ++at) {
    if (EqualIgnoringCase(text.data() + at, wanted)) return true;
  }
  return false;
}

}  // namespace browse
