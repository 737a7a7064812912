// After the target path is accepted: every entry's directory is checked and made,
// and the target drive must have the space the product needs.
#include <string>

#include "install/config_block.h"
#include "install/config_values.h"
#include "install/driver.h"
#include "install/keys.h"
#include "install/paths.h"
#include "install/screen.h"
#include "install/text.h"
#include "install/transfer.h"
#include "machine/dos/files.h"

namespace install {
namespace dos = machine::dos;
namespace {

// The path as the run uses it from here on: absolute, so that a path typed without
// a drive letter still names its drive, and without a trailing backslash.
std::string SettledTarget(const std::string& typed) {
  std::string path = RemoveSpaces(typed);
  if (path.empty()) return path;
  path = FullPath(path);
  if (!path.empty() && path.back() == '\\') path.pop_back();
  return path;
}

bool EntryDirectoriesValid() {
  for (int n = 1; n <= Run().file_count; ++n) {
    const std::string directory = RemoveSpaces(Run().target_path + "\\" + FieldText(SubDirOf(n)));
    if (directory.size() >= 4 && !PathNameValid(directory)) return false;
  }
  return true;
}

int64_t FreeBytes(char drive) {
  const char letter = UpperCase(drive);
  if (letter < 'A' || letter > 'Z' || !dos::DriveExists(letter)) return -1;
  const dos::Outcome<int64_t> free = dos::FreeSpace(letter);
  return free.ok() ? free.value : -1;
}

void WaitAfterMessage(const std::string& message) {
  const uint8_t colour = ColourOf(Colour::kMessage);
  ShowMessage(message, colour);
  FlushKeys();
  GetKeyCode();
  ShowMessage(FieldText(kFooterLine), colour);
}

}  // namespace

std::string SpaceMessage(std::string_view required, int64_t free) {
  return "Needs " + std::string(required) + " bytes - only " + NumberText(free, 7) + " available";
}

bool PrepareTarget() {
  RunState& run = Run();
  run.target_path = SettledTarget(run.target_path);
  if (run.target_path.empty() || !EntryDirectoriesValid()) return false;
  SetFieldText(kDefaultTarget, PadRight(run.target_path, 40).substr(0, 40));
  for (int n = 1; n <= run.file_count; ++n) {
    const std::string directory = RemoveSpaces(run.target_path + "\\" + FieldText(SubDirOf(n)));
    if (directory.size() > 3) MakeDirectoryChain(directory);
  }
  const int64_t free = FreeBytes(run.target_path[0]);
  const std::string required = FieldText(kRequiredSpace);
  if (free < DecimalValue(required)) {
    Beep(1);
    run.aborted = true;
    WaitAfterMessage(SpaceMessage(required, free));
    return false;
  }
  if (run.target_path.size() > 3) MakeDirectoryChain(run.target_path);
  return true;
}

}  // namespace install
