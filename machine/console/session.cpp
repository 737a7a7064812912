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
  current = std::move(backend);
}

void StartHeadless(int video_mode) {
  InstallBackend(MakeHeadlessBackend());
  SetVideoMode(static_cast<uint8_t>(video_mode));
}

bool IsHeadless() { return Backend().IsHeadless(); }

namespace {
// On the program's clock, so that with the clock stopped (VAULTIX_SPEED=0, the tests)
// only the program's own waits draw the screen.
uint64_t last_drawn_ms = 0;
}  // namespace

void Refresh() {
  last_drawn_ms = ClockMilliseconds();
  Backend().Draw();
}

void RefreshIfDue() {
  constexpr uint64_t kInterval = 40;
  if (ClockMilliseconds() - last_drawn_ms >= kInterval) Refresh();
}

void SuspendScreen() { Backend().Suspend(); }

void ResumeScreen() { Backend().Resume(); }

void EndProgram(int exit_code) { End(exit_code, ""); }

// noinline keeps the caller's return address the one of the code that failed.
__attribute__((noinline)) void RuntimeError(int number) {
  const void* caller = __builtin_extract_return_addr(__builtin_return_address(0));
  End(number, RuntimeErrorLine(number, caller));
}

}  // namespace machine
