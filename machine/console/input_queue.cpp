#include "machine/console/input_queue.h"

#include <deque>

#include "machine/console/bios_data.h"

namespace machine {
namespace {

std::deque<InputEvent> queued;

void MoveQueuedInput() {
  while (!queued.empty()) {
    const InputEvent& event = queued.front();
    if (event.is_mouse) {
      ApplyMouseReport(event.mouse);
    } else {
      if (!bios::PushKey(event.key)) return;
      bios::SetShiftState(event.shifts);
    }
    queued.pop_front();
  }
}

}  // namespace

void QueueInput(const InputEvent& event) { queued.push_back(event); }
std::size_t QueuedInputCount() { return queued.size(); }
void ClearQueuedInput() { queued.clear(); }

void PullInput(int real_ms, InputWanted wanted) {
  MoveQueuedInput();
  Backend().Collect(real_ms, wanted);
  MoveQueuedInput();
}

bool InputWaiting() { return bios::RingCount() > 0 || MousePressWaiting(); }

std::vector<KeyWord> TakeBufferedKeys() {
  std::vector<KeyWord> keys;
  MoveQueuedInput();
  while (const std::optional<KeyWord> key = bios::PopKey()) {
    keys.push_back(*key);
    MoveQueuedInput();
  }
  return keys;
}

void DiscardPendingInput() {
  Backend().DiscardInput();
  queued.clear();
}

}  // namespace machine
