// The message line of the catalog commands.
#pragma once

#include <string_view>

#include "platform/screen.h"

namespace catalog {

// On row 24 from column 20 in white on red, until a key is pressed.
inline void ShowError(std::string_view text) { platform::PopMessage(20, 24, 15, 4, text); }

}  // namespace catalog
