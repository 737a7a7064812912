#include "machine/console/bios_data.h"

#include <array>

namespace machine::bios {
namespace {

constexpr std::size_t kAreaSize = 0x100;
constexpr uint16_t kBufferStartOffset = 0x80;  // where the BIOS records the ring's bounds
constexpr uint16_t kBufferEndOffset = 0x82;

std::array<uint8_t, kAreaSize> InitialArea() {
  std::array<uint8_t, kAreaSize> area{};
  area[kHeadOffset] = kRingStart;
  area[kTailOffset] = kRingStart;
  area[kBufferStartOffset] = kRingStart;
  area[kBufferEndOffset] = kRingEnd;
  return area;
}

std::array<uint8_t, kAreaSize> area = InitialArea();

uint16_t Word(uint16_t offset) {
  return static_cast<uint16_t>(area[offset] | area[offset + 1u] << 8);
}

void SetWord(uint16_t offset, uint16_t value) {
  area[offset] = static_cast<uint8_t>(value & 0xFF);
  area[offset + 1u] = static_cast<uint8_t>(value >> 8);
}

bool InRing(uint16_t offset) { return offset >= kRingStart && offset < kRingEnd && offset % 2 == 0; }
bool RingValid() { return InRing(Word(kHeadOffset)) && InRing(Word(kTailOffset)); }

uint16_t NextSlot(uint16_t offset) {
  const auto next = static_cast<uint16_t>(offset + 2);
  return next == kRingEnd ? kRingStart : next;
}

}  // namespace

bool PushKey(KeyWord key) {
  if (!RingValid()) {
    SetWord(kHeadOffset, kRingStart);
    SetWord(kTailOffset, kRingStart);
  }
  const uint16_t tail = Word(kTailOffset);
  const uint16_t next = NextSlot(tail);
  if (next == Word(kHeadOffset)) return false;
  SetWord(tail, key);
  SetWord(kTailOffset, next);
  return true;
}

std::optional<KeyWord> PeekRing() {
  if (!RingValid() || Word(kHeadOffset) == Word(kTailOffset)) return std::nullopt;
  return Word(Word(kHeadOffset));
}

std::optional<KeyWord> PopKey() {
  const std::optional<KeyWord> key = PeekRing();
  if (key) SetWord(kHeadOffset, NextSlot(Word(kHeadOffset)));
  return key;
}

std::size_t RingCount() {
  if (!RingValid()) return 0;
  const int bytes = (Word(kTailOffset) - Word(kHeadOffset) + (kRingEnd - kRingStart)) %
                    (kRingEnd - kRingStart);
  return static_cast<std::size_t>(bytes / 2);
}

void SetShiftState(uint8_t shifts) {
  area[kShiftFlagsOffset] = static_cast<uint8_t>((area[kShiftFlagsOffset] & 0xF0) | (shifts & 0x0F));
}

void ResetBiosData() { area = InitialArea(); }

}  // namespace machine::bios

namespace machine {

uint8_t PeekBiosData(uint16_t offset) {
  return offset < bios::kAreaSize ? bios::area[offset] : 0;
}

void PokeBiosData(uint16_t offset, uint8_t value) {
  if (offset < bios::kAreaSize) bios::area[offset] = value;
}

uint8_t ShiftFlags() { return bios::area[bios::kShiftFlagsOffset]; }

}  // namespace machine
