// UTF-8 read one character at a time, by the one set of rules every part of the
// system keeps: no overlong form, no surrogate, nothing past U+10FFFF.
#pragma once

#include <cstddef>
#include <string_view>

namespace machine {

enum class Utf8Result { kCharacter, kUnfinished, kMalformed };

struct Utf8Character {
  Utf8Result result = Utf8Result::kMalformed;
  char32_t code_point = 0;  // kCharacter only
  std::size_t length = 0;   // its bytes, 1 to 4 (kCharacter only)
};

// The character at the start of text. kUnfinished: text is a well-formed beginning
// that more bytes could complete (an empty text included).
Utf8Character DecodeUtf8(std::string_view text);

}  // namespace machine
