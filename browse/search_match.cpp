#include "browse/search_match.h"

namespace browse {

std::string UpperCaseLetters(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return upper;
}

bool ContainsIgnoringCase(std::string_view text, std::string_view wanted) {
  if (wanted.empty()) return false;
  return UpperCaseLetters(text).find(UpperCaseLetters(wanted)) != std::string::npos;
}

}  // namespace browse
