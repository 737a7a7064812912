#include "companions/tape/path_characters.h"

#include <dlfcn.h>
#include <langinfo.h>

namespace tape {

std::atomic<int> ascii_is_itself{0};

bool AsciiIsItself() {
  const char* codeset = nl_langinfo(CODESET);
  const bool itself = std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "ANSI_X3.4-1968") == 0;
  ascii_is_itself.store(itself ? 1 : 2, std::memory_order_relaxed);
  return itself;
}

// The C library's own, found past this program's (which may be the caller).
std::size_t WidenByLibrary(wchar_t* wide, const char* bytes, std::size_t size, std::mbstate_t* state) {
  using Widen = std::size_t (*)(wchar_t*, const char*, std::size_t, std::mbstate_t*);
  static const auto widen = reinterpret_cast<Widen>(dlsym(RTLD_NEXT, "mbrtowc"));
  return widen(wide, bytes, size, state);
}

}  // namespace tape
