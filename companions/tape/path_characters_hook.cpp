// TAPE.EXE's mbrtowc: the archive library's calls reach it before the C library's,
// as a program's own definitions come first (path_characters.h tells why).
#include <cwchar>

#include "companions/tape/path_characters.h"

extern "C" std::size_t mbrtowc(wchar_t* wide, const char* bytes, std::size_t size, std::mbstate_t* state) noexcept {
  return tape::WidenCharacter(wide, bytes, size, state);
}
