// Capture slots 1 to 10: whole copies of video memory, cursor included.
#include <array>
#include <optional>

#include "machine/console/video.h"
#include "platform/capture_slots.h"
#include "platform/screen.h"

namespace platform {

namespace {
constexpr int kSlots = 10;
std::array<std::optional<machine::VideoMemory>, kSlots> captures;

bool ValidSlot(int slot) { return slot >= 1 && slot <= kSlots; }
}  // namespace

void ClearCaptures() { captures = {}; }

void CaptureScreen(int slot) {
  if (ValidSlot(slot)) captures[static_cast<std::size_t>(slot - 1)] = machine::Video();
}

void RestoreCapture(int slot) {
  if (!ValidSlot(slot)) return;
  const auto& copy = captures[static_cast<std::size_t>(slot - 1)];
  if (copy) machine::Video() = *copy;
}

}  // namespace platform
