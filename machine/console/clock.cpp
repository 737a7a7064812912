#include "machine/console/clock.h"

#include <chrono>
#include <cstdlib>
#include <string>

#include "machine/console/backend.h"
#include "machine/console/clock_control.h"
#include "machine/console/input_queue.h"
#include "machine/console/session.h"

namespace machine {
namespace {

constexpr int kSpeedUnset = -1;
constexpr int kBellMilliseconds = 200;

int speed = kSpeedUnset;
uint64_t virtual_milliseconds = 0;
std::chrono::steady_clock::time_point real_start = std::chrono::steady_clock::now();

int SpeedFromEnvironment() {
  const char* text = std::getenv("VAULTIX_SPEED");
  if (text == nullptr || *text == '\0') return 1;
  char* end = nullptr;
  const long value = std::strtol(text, &end, 10);
  if (*end != '\0' || value < 0 || value > 1'000'000) return 1;
  return static_cast<int>(value);
}

uint64_t RealElapsed() {
  const auto elapsed = std::chrono::steady_clock::now() - real_start;
  return static_cast<uint64_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}

}  // namespace

int ClockSpeed() {
  if (speed == kSpeedUnset) speed = SpeedFromEnvironment();
  return speed;
}

void SetClockSpeed(int new_speed) { speed = new_speed < 0 ? 1 : new_speed; }

bool ClockIsVirtual() { return ClockSpeed() == 0 || Backend().IsHeadless(); }

void AdvanceClock(uint64_t milliseconds) { virtual_milliseconds += milliseconds; }

int RealWaitFor(int64_t program_ms) {
  if (program_ms < 0) return -1;
  if (ClockIsVirtual()) return 0;
  const int64_t real = (program_ms + ClockSpeed() - 1) / ClockSpeed();
  return static_cast<int>(real > 1'000'000'000 ? 1'000'000'000 : real);
}

void ResetClock() {
  virtual_milliseconds = 0;
  real_start = std::chrono::steady_clock::now();
}

uint64_t ClockMilliseconds() {
  if (ClockIsVirtual()) return virtual_milliseconds;
  return virtual_milliseconds + RealElapsed() * static_cast<uint64_t>(ClockSpeed());
}

void Delay(int milliseconds) {
  Refresh();
  if (milliseconds <= 0) {
    PullInput(0);
    return;
  }
  if (ClockIsVirtual()) {
    PullInput(0);
    AdvanceClock(static_cast<uint64_t>(milliseconds));
    return;
  }
  const uint64_t deadline = ClockMilliseconds() + static_cast<uint64_t>(milliseconds);
  for (uint64_t now = ClockMilliseconds(); now < deadline; now = ClockMilliseconds()) {
    PullInput(RealWaitFor(static_cast<int64_t>(deadline - now)));
  }
}

void Sound(int /*frequency_hz*/, int milliseconds) {
  if (milliseconds >= kBellMilliseconds) Backend().Bell();
  Delay(milliseconds);
}

}  // namespace machine
