#include "install/clicks.h"

#include <cstdint>

#include "install/keys.h"
#include "machine/console/mouse.h"

namespace install {
namespace {

struct Click {
  uint8_t buttons = 0;  // every button pressed during the click
  Cell pressed_at;
};

// The press taken from the driver but not yet part of a click.
std::optional<machine::MousePress> gPress;
// The click whose press was seen; whole once all its buttons are up again.
std::optional<Click> gClick;
bool gClickWhole = false;
std::optional<Cell> gLastLeftClick;

bool PressWaiting() {
  if (!gPress) gPress = machine::TakeMousePress();
  return gPress.has_value();
}

// A press made while another button is down belongs to the click that one began.
bool JoinsTheClick(const machine::MousePress& press) { return (press.held & ~press.button) != 0; }

// Takes the presses into the click under way until it is whole or the driver has
// nothing more. A press that joins no click means every button went up before it.
void FollowTheClick() {
  while (!gClickWhole) {
    if (!gClick) {
      if (!PressWaiting()) return;
      gClick = Click{gPress->held, Cell{gPress->column, gPress->row}};
      gPress.reset();
      continue;
    }
    if (PressWaiting()) {
      if (!JoinsTheClick(*gPress)) {
        gClickWhole = true;
        return;
      }
      gClick->buttons = static_cast<uint8_t>(gClick->buttons | gPress->button);
      gPress.reset();
      continue;
    }
    gClickWhole = machine::ReadMouse().buttons == 0;
    return;
  }
}

int ButtonKey(uint8_t buttons) {
  if (buttons == machine::button::kLeft) return keycode::kEnter;
  if (buttons == machine::button::kRight) return keycode::kEscape;
  return keycode::kF1;
}

}  // namespace

bool ClickWaiting() {
  if (!Input().mouse_present) {
    machine::DropMousePresses();  // reports no one asked for
    return false;
  }
  FollowTheClick();
  return gClickWhole;
}

int TakeClickKey() {
  const Click click = gClick.value_or(Click{});
  gClick.reset();
  gClickWhole = false;
  gLastLeftClick.reset();
  if (click.buttons == machine::button::kLeft) gLastLeftClick = click.pressed_at;
  return ButtonKey(click.buttons);
}

void DropClicks() {
  machine::DropMousePresses();
  gPress.reset();
  gClick.reset();
  gClickWhole = false;
}

std::optional<Cell> LastLeftClick() { return gLastLeftClick; }
void ForgetLastClick() { gLastLeftClick.reset(); }

}  // namespace install
