// Controls of the headless backend, for tests: scripted keys and mouse events in,
// screen contents out. Reading a key when the script is used up throws KeysExhausted,
// and so does polling for one (KeyWaiting, PeekKey) 100,000 times in a row with
// nothing to give, which only a program waiting for a key in a loop does. Waits with
// a time limit take no real time: they move the clock on and return.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>

#include "machine/console/key_decoder.h"
#include "machine/console/keyboard.h"
#include "machine/console/mouse.h"

namespace machine::headless {

struct KeysExhausted : std::runtime_error {
  KeysExhausted() : std::runtime_error("the test's key script is used up") {}
};

void QueueKey(KeyWord key);
void QueueKeys(std::initializer_list<KeyWord> keys);
void QueueText(std::string_view text);  // CP437 characters, as typed
void QueueMouse(MousePress press);      // a press and its release
// One report alone: a move (button 0), a press or a release.
void QueueMouseReport(MouseAction action, uint8_t button, int column, int row);
std::size_t PendingKeys();
// Takes the next scripted key only when it is this one and nothing waits before it
// in the BIOS ring; any other key stays where it is, for whoever reads it next.
bool TakeScriptedKey(KeyWord key);

// Screen contents: a row as its 80 CP437 bytes, a cell's attribute.
std::string RowText(int row);
std::string TextAt(int column, int row, int length);
uint8_t AttributeAt(int column, int row);
int BellCount();

}  // namespace machine::headless
