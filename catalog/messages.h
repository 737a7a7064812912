// The messages of the catalog commands: the message line, and a box of several
// lines for what one line cannot hold.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/screen.h"

namespace catalog {

// On row 24 from column 20 in white on red, until a key is pressed.
inline void ShowError(std::string_view text) { platform::PopMessage(20, 24, 15, 4, text); }

// A framed box in white on red, the heading first and each line after it wrapped to
// the box's width, as many as the screen holds ("..." in place of the rest), then
// the prompt; it stays until a key is pressed, and the screen under it is put back.
void ShowErrorBox(std::string_view heading, const std::vector<std::string>& lines, std::string_view prompt);

}  // namespace catalog
