#include "install/keys.h"

#include "install/clicks.h"
#include "machine/console/clock.h"
#include "machine/console/keyboard.h"
#include "machine/console/mouse.h"

namespace install {
namespace {

InputState gInput;
int gLastKey = 0;
bool gLastExtended = false;

// Waits for a key or a whole click. Every mouse report ends the machine's wait, so
// a release is looked at when it comes; the pointer's moves are not asked for.
void WaitForActivity() {
  while (!KeyWaiting()) machine::WaitForInputOrMouse();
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
  DropClicks();
  ForgetLastClick();
}

bool KeyWaiting() { return ClickWaiting() || machine::KeyWaiting(); }

int GetKeyCode() {
  WaitForActivity();
  if (ClickWaiting()) {
    const int key = TakeClickKey();
    gLastExtended = key > 127;
    return key;
  }
  ForgetLastClick();
  return KeyboardKey();
}

bool LastKeyWasExtended() { return gLastExtended; }

// Drops what has been typed: the keys in the BIOS ring, the terminal input not yet
// taken into it and the clicks not yet acted on, the one under way included.
// Nothing new is looked for, so keys typed after the flush are kept.
void FlushKeys() {
  machine::TakeBufferedKeys();
  machine::DiscardPendingInput();
  DropClicks();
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

