// The last screen as plain text, left on the terminal when a program ends, and the
// run-time error line.
#pragma once

#include <string>

#include "machine/console/video.h"

namespace machine {

// UTF-8 lines ending in "\n", trailing blanks cut, from row 1 down to the lowest row
// that holds text or the cursor.
std::string ScreenAsText(const VideoMemory& video);

// "Runtime error N at SSSS:OOOO." for a code address (its offset in the program's
// image, as segment and offset).
std::string RuntimeErrorLine(int number, const void* code_address);

}  // namespace machine
