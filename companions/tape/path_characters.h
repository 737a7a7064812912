// The wide characters of member paths. The archive library widens the path of
// every file it reads, one character a call, only to look at its last character;
// the C library's conversion of each character costs more than the rest of the
// listing of the file. An ASCII byte in the initial shift state is its own wide
// character in the locales this program runs in (UTF-8, or the C locale's ASCII),
// so it is given at once; any other byte, state or locale is the C library's. The
// locale is the one of the first call: set it before.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstring>
#include <cwchar>

namespace tape {

// Whether the locale gives an ASCII byte as itself: 0 not told yet, 1 yes, 2 no.
extern std::atomic<int> ascii_is_itself;
bool AsciiIsItself();
// The C library's mbrtowc.
std::size_t WidenByLibrary(wchar_t* wide, const char* bytes, std::size_t size, std::mbstate_t* state);

// mbrtowc, with the same results for every argument. Without a state of the
// caller's, the C library's hidden one counts, which may be partway through a
// character; a state of all zero bytes is the initial one.
inline std::size_t WidenCharacter(wchar_t* wide, const char* bytes, std::size_t size, std::mbstate_t* state) {
  static constexpr std::mbstate_t kInitial{};
  const int itself = ascii_is_itself.load(std::memory_order_relaxed);
  if (bytes != nullptr && size > 0 && static_cast<unsigned char>(*bytes) < 0x80 && state != nullptr &&
      std::memcmp(state, &kInitial, sizeof kInitial) == 0 && (itself == 1 || (itself == 0 && AsciiIsItself()))) {
    if (wide != nullptr) *wide = static_cast<wchar_t>(*bytes);
    return *bytes == '\0' ? 0 : 1;
  }
  return WidenByLibrary(wide, bytes, size, state);
}

}  // namespace tape
