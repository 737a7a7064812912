#include "machine/console/mouse.h"

#include <algorithm>
#include <deque>

#include "machine/console/backend.h"
#include "machine/console/input_queue.h"
#include "machine/console/video.h"

namespace machine {
namespace {

MouseState state;
std::deque<MousePress> presses;
bool reports_seen = false;
uint64_t report_count = 0;

}  // namespace

void ApplyMouseReport(const MouseReport& report) {
  reports_seen = true;
  ++report_count;
  state.column = std::clamp(report.column, 1, kScreenColumns);
  state.row = std::clamp(report.row, 1, kScreenRows);
  if (report.action == MouseAction::kPress) {
    state.buttons = static_cast<uint8_t>(state.buttons | report.button);
    presses.push_back(MousePress{report.button, state.column, state.row, state.buttons});
  } else if (report.action == MouseAction::kRelease) {
    // SGR reports name the released button; X10 reports only say "released".
    state.buttons = report.button != 0 ? static_cast<uint8_t>(state.buttons & ~report.button) : 0;
  }
}

bool MousePressWaiting() { return !presses.empty(); }

uint64_t MouseReportCount() { return report_count; }

void ResetMouse() {
  state = MouseState{};
  presses.clear();
  reports_seen = false;
}

bool MousePresent() { return reports_seen || Backend().ReportsMouse(); }

MouseState ReadMouse() {
  PullInput(0);
  return state;
}

std::optional<MousePress> TakeMousePress() {
  PullInput(0);
  if (presses.empty()) return std::nullopt;
  const MousePress press = presses.front();
  presses.pop_front();
  return press;
}

void DropMousePresses() { presses.clear(); }

}  // namespace machine
