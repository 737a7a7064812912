// Copying an entry from the source diskette into its directory, with the swap to
// the next diskette when the file is not on the one in the drive.
#include <cstdint>
#include <optional>
#include <string>

#include "install/config_block.h"
#include "install/driver.h"
#include "install/keys.h"
#include "install/paths.h"
#include "install/prompts.h"
#include "install/transfer.h"

namespace install {
namespace {

std::string OnSource(std::string_view name) { return std::string(1, Run().source_drive) + ":\\" + std::string(name); }

void SwapDiskette(int n) {
  RunState& run = Run();
  Beep(0);
  ++run.disk_number;
  const std::string previous = n > 1 ? EntryName(n - 1) : std::string();
  const bool placed = SwapDiskPrompt(run.source_drive, run.disk_number, OnSource(previous),
                                     OnSource(EntryName(n)), ColourOf(Colour::kInput),
                                     ColourOf(Colour::kScreen));
  run.step_failed = !placed;
}

// The copy reports nothing back: a file it left missing or cut short (a target that
// cannot be written, a disk that filled up, a diskette that lost the file) would
// otherwise pass for an installed file.
void CheckArrived(const std::string& source, const std::string& name, const std::string& directory) {
  const std::optional<uint32_t> copied = FileSizeOf(name);
  if (copied.has_value() && copied == FileSizeOf(source)) return;
  ShowError("Error - Cannot copy " + name + " to " + directory, "");
  Run().step_failed = true;
}

}  // namespace

void CopyEntry(int n) {
  const std::string name = EntryName(n);
  ShowStatus(" Loading " + name + " from drive " + std::string(1, Run().source_drive) + "   ...",
             " Loading ", true);
  EnterEntryDirectory(n);
  if (!FileExists(OnSource(name))) SwapDiskette(n);
  const bool swap_failed = Run().step_failed;
  RunShellCommand("/C copy " + OnSource(name) + " > Nul");
  if (!swap_failed) CheckArrived(OnSource(name), name, EntryDirectory(n));
}

}  // namespace install
