// The built-in viewer: a listing file full-screen, 23 lines at a time.
#pragma once

#include <string>
#include <string_view>

#include "browse/line_index.h"
#include "machine/dos/text_file.h"

namespace browse {

// A text of exactly n characters: filled with `fill`, or cut.
std::string PadTo(std::string_view text, char fill, std::size_t n);

// Opens the file, indexes its lines and pages through it until Esc or "End of List".
void ViewTextFile(std::string_view file_name);

// Draws the status rows and runs the key loop over the open, indexed file.
void ShowPages(machine::dos::TextFile& file, const LineIndex& index);

}  // namespace browse
