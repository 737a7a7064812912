#include <optional>

#include "machine/console/keyboard.h"
#include "machine/console/mouse.h"
#include "machine/console/session.h"
#include "platform/input.h"
#include "platform/screen.h"

namespace platform {

Input KeyInput(machine::KeyWord key) {
  const uint8_t character = machine::KeyCharacter(key);
  const uint8_t scan = machine::KeyScan(key);
  if (character == 0 || (character == 0xE0 && scan != 0))
    return {static_cast<uint8_t>(128 + scan), InputSource::kExtendedKey};
  return {character, InputSource::kCharacter};
}

namespace {
std::optional<Input> TakeWaitingInput() {
  if (auto press = machine::TakeMousePress()) {
    if (press->button == machine::button::kLeft)
      return Input{keycode::kMouseLeft, InputSource::kMouse, press->column, press->row};
    if (press->button == machine::button::kRight)
      return Input{keycode::kMouseRight, InputSource::kMouse, press->column, press->row};
    return std::nullopt;  // the middle button means nothing here
  }
  if (machine::KeyWaiting()) return KeyInput(machine::ReadKey());
  return std::nullopt;
}
}  // namespace

Input ReadInput() {
  for (;;) {
    if (auto input = TakeWaitingInput()) return *input;
    // Headless, nothing waiting means the test's script is used up: reading the key
    // reports that instead of waiting for ever.
    if (machine::IsHeadless()) return KeyInput(machine::ReadKey());
    machine::WaitForInput();
  }
}

uint8_t ReadKeyCode() { return ReadInput().code; }

}  // namespace platform
