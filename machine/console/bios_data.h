// The BIOS data area at segment 0040h as bytes, with the keyboard ring kept in it:
// head offset at 1Ah, tail at 1Ch, 16 words from 1Eh to 3Ch. One slot stays free,
// so the ring holds 15 keys. A head or tail that is odd or outside the ring reads as
// an empty buffer, and the next key stored starts the ring afresh.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "machine/console/keyboard.h"

namespace machine::bios {

constexpr uint16_t kShiftFlagsOffset = 0x17;
constexpr uint16_t kHeadOffset = 0x1A;
constexpr uint16_t kTailOffset = 0x1C;
constexpr uint16_t kRingStart = 0x1E;
constexpr uint16_t kRingEnd = 0x3E;  // one past the last slot

bool PushKey(KeyWord key);  // false when the ring is full
std::optional<KeyWord> PeekRing();
std::optional<KeyWord> PopKey();
std::size_t RingCount();

// Sets Shift, Ctrl and Alt (the low four bits of 17h); the lock bits stay.
void SetShiftState(uint8_t shifts);

// Back to the state at power-on: an empty ring, no shift keys.
void ResetBiosData();

}  // namespace machine::bios
