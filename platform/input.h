// The toolkit's input: one key code (as ReadKeyCode gives it) with the cell of the
// pointer for mouse buttons.
#pragma once

#include <cstdint>

#include "machine/console/keyboard.h"

namespace platform {

enum class InputSource : uint8_t { kCharacter, kExtendedKey, kMouse };

struct Input {
  uint8_t code = 0;
  InputSource source = InputSource::kCharacter;
  int column = 0;  // of a mouse press; 0 for a key
  int row = 0;
};

// Waits for a key or a mouse button.
Input ReadInput();

// A BIOS key word as input: the character, or 128 + scan code for an extended key
// (character 0, or E0h from the grey keys of an enhanced keyboard).
Input KeyInput(machine::KeyWord key);

}  // namespace platform
