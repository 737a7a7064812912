// The last screen as plain text, left on the terminal when a program ends, and the
// run-time error line.
#pragma once

#include <array>
#include <string>

#include "machine/console/video.h"

namespace machine {

// Lines ending in "\n", trailing blanks cut, from row 1 down to the lowest row that
// holds text or the cursor: each byte as the text glyphs give it, UTF-8 without them.
std::string ScreenAsText(const VideoMemory& video,
                         const std::array<std::string, 256>* text_glyphs = nullptr);

// "Runtime error N at SSSS:OOOO." for a code address (its offset in the program's
// image, as segment and offset).
std::string RuntimeErrorLine(int number, const void* code_address);

}  // namespace machine
