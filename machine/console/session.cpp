#include "machine/console/session.h"

#include <cstdlib>

#include "machine/console/backend.h"
#include "machine/console/clock.h"
#include "machine/console/bios_data.h"
#include "machine/console/clock_control.h"
#include "machine/console/headless_backend.h"
#include "machine/console/input_queue.h"
#include "machine/console/screen_text.h"
#include "machine/console/video.h"

namespace machine {
namespace {

std::unique_ptr<ConsoleBackend> current;

[[noreturn]] void End(int exit_code, const std::string& report) {
  if (Backend().IsHeadless()) throw ProgramEnded{exit_code, report};
  Backend().Finish(report);
  current.reset();
  std::exit(exit_code);
}

// Undrawn changes of video memory, timed on the program's clock, so that with the
// clock stopped (VAULTIX_SPEED=0, the tests) only the program's own waits draw.
constexpr uint64_t kLongestUndrawn = 40;
constexpr unsigned kWritesBetweenClockLooks = 256;
bool changed = false;
uint64_t changed_since_ms = 0;
unsigned writes_since_clock_look = 0;
}  // namespace

ConsoleBackend& Backend() {
  if (!current) current = MakeHeadlessBackend();
  return *current;
}

void InstallBackend(std::unique_ptr<ConsoleBackend> backend) {
  current.reset();
  Video() = VideoMemory{};
  bios::ResetBiosData();
  ClearQueuedInput();
  ResetMouse();
  ResetClock();
  changed = false;
  current = std::move(backend);
}

void StartHeadless(int video_mode) {
  InstallBackend(MakeHeadlessBackend());
  SetVideoMode(static_cast<uint8_t>(video_mode));
}

bool IsHeadless() { return Backend().IsHeadless(); }


void Refresh() {
  changed = false;
  Backend().Draw();
}

void NoteVideoWrite(unsigned cells) {
  if (!changed) {
    changed = true;
    changed_since_ms = ClockMilliseconds();
    writes_since_clock_look = cells - 1;
    return;
  }
  writes_since_clock_look += cells;
  if (writes_since_clock_look < kWritesBetweenClockLooks) return;
  writes_since_clock_look = 0;
  if (ClockMilliseconds() - changed_since_ms >= kLongestUndrawn) Refresh();
}

void EndProgram(int exit_code) { End(exit_code, ""); }

// noinline keeps the caller's return address the one of the code that failed.
__attribute__((noinline)) void RuntimeError(int number) {
  const void* caller = __builtin_extract_return_addr(__builtin_return_address(0));
  End(number, RuntimeErrorLine(number, caller));
}

}  // namespace machine
