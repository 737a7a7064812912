#include "install/keys.h"

#include <optional>
#include <utility>

#include "machine/console/clock.h"
#include "machine/console/keyboard.h"
#include "machine/console/mouse.h"

namespace install {
namespace {

constexpr int kCentreColumn = 40;
constexpr int kCentreRow = 13;

InputState gInput;
int gLastKey = 0;
bool gLastExtended = false;
int gLastMouseKey = 0;
std::optional<machine::MousePress> gPendingPress;
// A terminal reports the pointer where a button was pressed and released; that
// place stands for no movement until the pointer goes somewhere else.
std::optional<std::pair<int, int>> gClickPlace;

bool PressWaiting() {
  if (!gPendingPress) gPendingPress = machine::TakeMousePress();
  return gPendingPress.has_value();
}

// A press made while another button is down belongs to the click that one began.
bool JoinsTheClick(const machine::MousePress& press) { return (press.held & ~press.button) != 0; }

bool MouseActivity() {
  if (!gInput.mouse_present) return false;
  if (PressWaiting()) return true;
  const machine::MouseState state = machine::ReadMouse();
  // Buttons down without a press waiting belong to a click already given or flushed.
  if (state.buttons != 0) return false;
  if (gClickPlace && *gClickPlace == std::pair{state.column, state.row}) return false;
  gClickPlace.reset();
  return state.column != kCentreColumn || state.row != kCentreRow;
}

int ButtonKey(uint8_t buttons) {
  if (buttons == machine::button::kLeft) return keycode::kEnter;
  if (buttons == machine::button::kRight) return keycode::kEscape;
  return keycode::kF1;
}

// The buttons of the click that the waiting press begins: those down with it and
// every one pressed before all are up again. Returns once they are all up, so a
// click gives one key however long it is held, and a chord gives one key.
uint8_t TakeClick() {
  uint8_t buttons = gPendingPress->held;
  gPendingPress.reset();
  for (;;) {
    while (PressWaiting() && JoinsTheClick(*gPendingPress)) {
      buttons = static_cast<uint8_t>(buttons | gPendingPress->button);
      gPendingPress.reset();
    }
    if (gPendingPress || machine::ReadMouse().buttons == 0) break;  // released
    machine::WaitForInputOrMouse();
  }
  const machine::MouseState state = machine::ReadMouse();
  gClickPlace = std::pair{state.column, state.row};
  return buttons;
}

int PointerKey(const machine::MouseState& state) {
  const int horizontal = state.column > kCentreColumn   ? keycode::kRight
                         : state.column < kCentreColumn ? keycode::kLeft
                                                        : 0;
  const int vertical = state.row > kCentreRow ? keycode::kDown : state.row < kCentreRow ? keycode::kUp : 0;
  const bool horizontal_first = gLastMouseKey == keycode::kLeft || gLastMouseKey == keycode::kRight;
  if (horizontal_first) return horizontal != 0 ? horizontal : vertical;
  return vertical != 0 ? vertical : horizontal;
}

// A key made from the mouse, or 0 when the mouse says nothing.
int MouseKey() {
  if (!MouseActivity()) return 0;
  const int key = gPendingPress ? ButtonKey(TakeClick()) : PointerKey(machine::ReadMouse());
  if (key != 0) {
    gLastMouseKey = key;
    machine::SetMousePosition(kCentreColumn, kCentreRow);
  }
  return key;
}

// Waits for a key or mouse activity. Meanwhile the terminal reports the pointer's
// moves too, and any report ends the wait, so a move gives its arrow key at once.
void WaitForActivity() {
  if (KeyWaiting()) return;
  if (gInput.mouse_present) machine::ReportMouseMotion(true);
  do {
    machine::WaitForInputOrMouse();
  } while (!KeyWaiting());
  machine::ReportMouseMotion(false);
}

// The BIOS type-ahead ring: head and tail offsets at 1Ah and 1Ch, words from 1Eh to 3Dh.
constexpr uint16_t kRingHead = 0x1A;
constexpr uint16_t kRingStart = 0x1E;
constexpr uint16_t kRingEnd = 0x3E;

// Takes the oldest key of the ring as the BIOS read does, without looking at the
// terminal again, so that a flush afterwards drops only what was typed meanwhile.
machine::KeyWord TakeRingKey() {
  const machine::KeyWord word = machine::PeekKey();
  uint16_t head = machine::PeekBiosData(kRingHead);
  head = static_cast<uint16_t>(head + 2 >= kRingEnd ? kRingStart : head + 2);
  machine::PokeBiosData(kRingHead, static_cast<uint8_t>(head));
  return word;
}

int KeyboardKey() {
  const machine::KeyWord word = TakeRingKey();
  const uint8_t character = machine::KeyCharacter(word);
  const bool extended =
      character == 0 || (gInput.enhanced_keyboard && character == 0xE0 && machine::KeyScan(word) != 0);
  gLastExtended = extended;
  return extended ? machine::KeyScan(word) + 128 : character;
}

}  // namespace

InputState& Input() { return gInput; }

void StartInput() {
  gInput.insert_mode = false;
  gInput.enhanced_keyboard = machine::EnhancedKeyboard();
  gInput.mouse_present = machine::MousePresent();
  gPendingPress.reset();
  gClickPlace.reset();
  gLastMouseKey = 0;
  if (gInput.mouse_present) machine::SetMousePosition(kCentreColumn, kCentreRow);
}

bool KeyWaiting() { return MouseActivity() || machine::KeyWaiting(); }

int GetKeyCode() {
  for (;;) {
    WaitForActivity();
    if (const int key = MouseKey(); key != 0) {
      gLastExtended = key > 127;
      return key;
    }
    if (machine::KeyWaiting()) return KeyboardKey();
  }
}

bool LastKeyWasExtended() { return gLastExtended; }

// Drops what has been typed: the keys in the BIOS ring, the terminal input not yet
// taken into it, the mouse presses not yet acted on and a pointer moved off the
// centre. Nothing new is looked for, so keys typed after the flush are kept.
void FlushKeys() {
  machine::TakeBufferedKeys();
  machine::DiscardPendingInput();
  machine::DropMousePresses();
  gPendingPress.reset();
  if (gInput.mouse_present) machine::SetMousePosition(kCentreColumn, kCentreRow);
}

int LastKey() { return gLastKey; }
void SetLastKey(int code) { gLastKey = code; }

void Beep(int kind) {
  switch (kind) {
    case 0:
    case 1:
      machine::Sound(897, 500);
      break;
    case 2:
      machine::Sound(200, 50);
      break;
    case 3:
      machine::Sound(3500, 25);
      break;
    default:
      break;
  }
}

void WaitSeconds(double seconds) {
  const int steps = static_cast<int>(seconds * 10);
  for (int i = 0; i < steps && !KeyWaiting(); ++i) machine::Delay(100);
}

}  // namespace install

