// Progress texts of the long runs (the sort, the conversion of a listing). The
// terminal is otherwise drawn only while the program waits or reads a key, so these
// are put on it as they come, though not more often than the eye can follow.
#pragma once

#include <string_view>

namespace catalog {

void ShowProgress(int x, int y, int fg, int bg, std::string_view text);

}  // namespace catalog
