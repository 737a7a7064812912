// The toolkit's own colour roles, for the pop-ups whose colours the caller does not
// give (the file picker, the choice prompt, shadows): one table for colour screens,
// one for monochrome.
#pragma once

#include <cstdint>

namespace platform {

struct Look {
  uint8_t frame;
  uint8_t item;
  uint8_t highlight;
  uint8_t title;
  uint8_t field;             // a line being typed
  uint8_t shadow;
  uint8_t prompt;            // the question of AskChoice
  uint8_t choice;            // its answers
  uint8_t choice_highlight;  // the answer under the bar
};

// The table of the current display (IsMonochrome()).
const Look& ToolkitLook();

}  // namespace platform
