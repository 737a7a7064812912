// The diskette swap prompt.
#include <string>

#include "install/keys.h"
#include "install/paths.h"
#include "install/prompts.h"
#include "install/screen.h"

namespace install {
namespace {

// Waits in steps of three seconds until the file's presence is as wanted or the
// user presses Esc; false on Esc.
bool WaitForFile(std::string_view file, bool wanted_present) {
  for (;;) {
    WaitSeconds(3);
    int key = 0;
    if (KeyWaiting()) key = GetKeyCode();
    if (key == keycode::kEscape && !LastKeyWasExtended()) return false;
    if (FileExists(file) == wanted_present) return true;
  }
}

// The first entry of the list has no previous file: its name is blank, or only the
// drive and root.
bool NamesAFile(std::string_view file) { return !file.empty() && file.back() != '\\' && file.back() != ':'; }

}  // namespace

bool SwapDiskPrompt(char drive, int disk, std::string_view old_file, std::string_view new_file,
                    uint8_t box_colour, uint8_t restore_colour) {
  FlushKeys();
  const std::string letter(1, drive);
  DrawBox(box_colour, 26, 16, 28, 3, true, true);
  WriteAt("Remove Disk " + std::to_string(disk - 1) + " from Drive " + letter, box_colour, 27, 17);
  // The box stays up for at least one wait, even when the old disk is already out.
  const bool removed = !NamesAFile(old_file) || WaitForFile(old_file, false);
  ClearBox(restore_colour, 26, 16, 28, 3);
  FlushKeys();
  if (!removed) return false;
  DrawBox(box_colour, 27, 16, 25, 3, true, true);
  WriteAt("Place Disk " + std::to_string(disk) + " in Drive " + letter, box_colour, 28, 17);
  const bool placed = WaitForFile(new_file, true);
  ClearBox(restore_colour, 27, 16, 25, 3);
  return placed;
}

}  // namespace install
