#include "browse/search_match.h"

namespace browse {

namespace {

char UpperCaseLetter(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool EqualIgnoringCase(const char* text, std::string_view wanted) {
  for (std::size_t i = 0; i < wanted.size(); ++i) {
    if (UpperCaseLetter(text[i]) != UpperCaseLetter(wanted[i])) return false;
  }
  return true;
}

}  // namespace

std::string UpperCaseLetters(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) c = UpperCaseLetter(c);
  return upper;
}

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
