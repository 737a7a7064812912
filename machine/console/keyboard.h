// The BIOS keyboard: key words (scan code << 8 | character), the shift flags, and the
// type-ahead buffer of the BIOS data area at 0040:001E-003D (a ring of 16 words, head
// offset at 0040:001A, tail offset at 0040:001C), kept as the BIOS keeps it. Terminal
// input is decoded into key words and queued there.
#pragma once

#include <cstdint>
#include <vector>

namespace machine {

using KeyWord = uint16_t;
constexpr KeyWord MakeKey(uint8_t scan, uint8_t character) {
  return static_cast<KeyWord>(scan << 8 | character);
}
constexpr uint8_t KeyCharacter(KeyWord key) { return static_cast<uint8_t>(key & 0xFF); }
constexpr uint8_t KeyScan(KeyWord key) { return static_cast<uint8_t>(key >> 8); }

namespace shift {
constexpr uint8_t kRightShift = 0x01;
constexpr uint8_t kLeftShift = 0x02;
constexpr uint8_t kCtrl = 0x04;
constexpr uint8_t kAlt = 0x08;
}  // namespace shift

// INT 16h. KeyWaiting looks at the terminal without waiting; ReadKey waits.
bool KeyWaiting();
KeyWord PeekKey();  // the next key without taking it; 0 when none
KeyWord ReadKey();
uint8_t ShiftFlags();
bool EnhancedKeyboard();
bool StuffKey(KeyWord key);  // INT 16h 05h: false when the buffer is full

// Waits until a key or a mouse event is waiting; false when timeout_ms ran out
// first (-1 waits for ever). The wait runs on the program's clock.
bool WaitForInput(int timeout_ms = -1);
// The same, but any mouse report (a move, a release) also ends the wait.
bool WaitForInputOrMouse(int timeout_ms = -1);

// The BIOS data area, segment 0040h. Offsets 17h (shift flags) and 1Ah-3Dh (the
// buffer) are live; other offsets read as written.
uint8_t PeekBiosData(uint16_t offset);
void PokeBiosData(uint16_t offset, uint8_t value);

// Takes every key waiting in the BIOS buffer, oldest first (for typing them into a
// child program).
std::vector<KeyWord> TakeBufferedKeys();
// Drops the terminal input not yet taken into the buffer.
void DiscardPendingInput();

}  // namespace machine
