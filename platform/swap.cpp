// The swap-and-run service. Here the program stays in memory while the command
// interpreter runs (a child process needs no room made for it), so the swap file
// name, the amount of memory, the resident copy's identification and the EMS and
// XMS permissions are accepted and change nothing, and no swap file is ever made.
#include "platform/swap.h"

#include <string>

#include "machine/dos/environment.h"
#include "machine/dos/error.h"
#include "machine/process/child.h"
#include "platform/console.h"

namespace platform {
namespace {

constexpr size_t kLongestCommand = 124;

// Whether the last run was ended through the hot key, and how it ended.
bool last_run_interrupted = false;
uint8_t last_exit_code = 0;

}  // namespace

// The status is 0 when the command interpreter ran, otherwise the DOS error that
// kept it from running (1 for a command that is too long).
uint16_t SwapAndRun(std::string_view /*swap_file*/, uint8_t hot_key_shift_mask,
                    uint8_t hot_key_scan, uint16_t /*kilobytes*/, uint16_t /*identification*/,
                    uint16_t /*ems_allowed*/, uint16_t /*xms_allowed*/, std::string_view command) {
  last_run_interrupted = false;
  last_exit_code = 0;
  if (command.size() > kLongestCommand) {
    return static_cast<uint16_t>(machine::dos::Error::InvalidFunction);
  }
  std::optional<std::string> comspec = machine::dos::GetEnvironment("COMSPEC");
  if (!comspec || comspec->empty()) return static_cast<uint16_t>(machine::dos::Error::FileNotFound);

  std::vector<std::string> tail = machine::SplitCommandTail("/c " + std::string(command));
  // The child writes on the screen from the cursor on, in the current text colour.
  machine::ChildOutcome outcome = machine::RunChild(
      *comspec, tail, machine::HotKey{hot_key_shift_mask, hot_key_scan}, TextColour());
  if (outcome.start_error != machine::dos::Error::None) {
    return static_cast<uint16_t>(outcome.start_error);
  }
  last_run_interrupted = outcome.interrupted;
  last_exit_code = static_cast<uint8_t>(outcome.exit_code);
  return 0;
}

uint16_t SwapFinish() { return last_run_interrupted ? 0 : 1; }

uint8_t SwapExitCode() { return last_exit_code; }

}  // namespace platform
