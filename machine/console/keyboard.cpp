#include "machine/console/keyboard.h"

#include "machine/console/backend.h"
#include "machine/console/bios_data.h"
#include "machine/console/clock.h"
#include "machine/console/clock_control.h"
#include "machine/console/headless.h"
#include "machine/console/input_queue.h"
#include "machine/console/session.h"

namespace machine {
namespace {

// While the display cannot show the screen, keys already in the ring wait too.
bool KeyInRing() { return bios::RingCount() > 0 && !Backend().HoldsInput(); }
bool AnyInput() { return InputWaiting() && !Backend().HoldsInput(); }

// A headless program polling for a key that its script will never give would spin
// for ever; after this many empty polls in a row it fails like a read would.
constexpr int kHeadlessEmptyPollLimit = 100'000;
int headless_empty_polls = 0;

void CountHeadlessPoll(bool found) {
  if (found || !Backend().IsHeadless()) {
    headless_empty_polls = 0;
    return;
  }
  if (++headless_empty_polls >= kHeadlessEmptyPollLimit) {
    headless_empty_polls = 0;
    throw headless::KeysExhausted();
  }
}

// Waits on the program's clock until ready() holds or timeout_ms (-1: for ever) runs
// out. Headless, nothing more can arrive, so an endless wait fails the test.
bool WaitUntil(bool (*ready)(), int timeout_ms, InputWanted wanted) {
  Refresh();
  PullInput(0, wanted);
  if (ready()) return true;
  if (Backend().IsHeadless() || (ClockIsVirtual() && timeout_ms >= 0)) {
    if (timeout_ms < 0) throw headless::KeysExhausted();
    AdvanceClock(static_cast<uint64_t>(timeout_ms));
    PullInput(0, wanted);
    return ready();
  }
  const uint64_t start = ClockMilliseconds();
  while (true) {
    int real_ms = -1;
    if (timeout_ms >= 0) {
      const uint64_t elapsed = ClockMilliseconds() - start;
      if (elapsed >= static_cast<uint64_t>(timeout_ms)) return false;
      real_ms = RealWaitFor(static_cast<int64_t>(static_cast<uint64_t>(timeout_ms) - elapsed));
    }
    PullInput(real_ms, wanted);
    if (ready()) return true;
  }
}

}  // namespace

bool KeyWaiting() {
  Refresh();
  PullInput(0, InputWanted::kKey);
  CountHeadlessPoll(KeyInRing());
  return KeyInRing();
}

KeyWord PeekKey() {
  Refresh();
  PullInput(0, InputWanted::kKey);
  CountHeadlessPoll(KeyInRing());
  return KeyInRing() ? bios::PeekRing().value_or(0) : 0;
}

KeyWord ReadKey() {
  WaitUntil(KeyInRing, -1, InputWanted::kKey);
  const KeyWord key = bios::PopKey().value_or(0);
  PullInput(0, InputWanted::kKey);
  return key;
}

bool EnhancedKeyboard() { return true; }

bool StuffKey(KeyWord key) { return bios::PushKey(key); }

bool WaitForInput(int timeout_ms) { return WaitUntil(AnyInput, timeout_ms, InputWanted::kAny); }

namespace {
uint64_t reports_before_wait = 0;
bool InputOrMouseReport() { return AnyInput() || MouseReportCount() != reports_before_wait; }
}  // namespace

bool WaitForInputOrMouse(int timeout_ms) {
  reports_before_wait = MouseReportCount();
  return WaitUntil(InputOrMouseReport, timeout_ms, InputWanted::kAny);
}

}  // namespace machine
