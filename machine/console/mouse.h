// The mouse, from the terminal's mouse reporting: button state and the pointer's cell.
#pragma once

#include <cstdint>
#include <optional>

namespace machine {

namespace button {
constexpr uint8_t kLeft = 0x01;
constexpr uint8_t kRight = 0x02;
constexpr uint8_t kMiddle = 0x04;
}  // namespace button

struct MouseState {
  uint8_t buttons = 0;  // buttons down now
  int column = 40;      // 1..80
  int row = 13;         // 1..25
};

struct MousePress {
  uint8_t button = 0;   // one of button::k*
  int column = 1;
  int row = 1;
  uint8_t held = 0;     // every button down once this one went down, itself included
};

// The driver counts as present when the terminal reports mouse events: its terminfo
// description lists mouse reporting (kmous), or a report has arrived. The terminal is
// asked for button and drag reports in SGR form (modes 1000, 1002, 1006); the older
// X10 form is understood too. Headless, the mouse is always present.
bool MousePresent();
MouseState ReadMouse();
// The oldest button press not yet taken.
std::optional<MousePress> TakeMousePress();
// Drops the presses not yet taken, without looking for new input.
void DropMousePresses();

}  // namespace machine
