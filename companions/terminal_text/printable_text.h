// Text that comes from outside a companion program (names on a tape, paths, names
// given on the command line, the libraries' messages) made safe to print: a control
// character written to a terminal could move the cursor, retitle the window or
// worse, and stay in effect after the program has ended.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace companions {

// The length of the well-formed UTF-8 character of two to four bytes that starts at
// text[i] (machine/console/utf8.h), or 0.
std::size_t Utf8Length(std::string_view text, std::size_t i);

// Host text, read as UTF-8: every control character (C0, DEL, and C1 U+0080-U+009F)
// and every byte that is not part of a well-formed character is shown as "?".
std::string PrintableHostText(std::string_view text);

}  // namespace companions
