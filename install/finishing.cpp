// The end of a successful file list: the system-file offers, the reboot offer, the
// application directory question and the closing message.
#include <string>

#include "install/config_block.h"
#include "install/config_values.h"
#include "install/driver.h"
#include "install/keys.h"
#include "install/paths.h"
#include "install/prompts.h"
#include "install/screen.h"
#include "install/system_files.h"
#include "install/text.h"
#include "install/transfer.h"
#include "machine/console/session.h"

namespace install {
namespace {

constexpr uint8_t kPlainColour = 0x07;

uint8_t ScreenColour() { return ColourOf(Colour::kScreen); }

bool ConfigChangeAsked() {
  return DecimalValue(FieldText(kFilesValue)) != 0 || DecimalValue(FieldText(kBuffersValue)) != 0 ||
         ListCount(kConfigLines) > 0;
}

bool AutoexecChangeAsked() {
  return FlagSet(kAddTargetToPath) || ListCount(kAutoexecLines) > 0 || FlagSet(kRemOutAutoexec);
}

// The last entry's file still in the source drive: the user is asked to open the
// diskette door until it is gone.
void WaitForDiskRemoval() {
  const RunState& run = Run();
  const std::string last = std::string(1, run.source_drive) + ":" + EntryName(run.file_count);
  if (run.file_count == 0 || !FileExists(last)) return;
  ClearScreen(ScreenColour());
  OpenWindow(run.door_window, true, true);
  WriteInWindow(run.door_window, Centre("Open the Diskette Door", 30), run.door_window.colour, 2, 1);
  while (FileExists(last)) {
    WaitSeconds(0.5);
    FlushKeys();  // a key typed meanwhile would end every later wait at once
  }
  CloseWindow(run.door_window, ScreenColour());
  ClearScreen(kPlainColour);
}

// Restarting the machine is not a program's to do on a shared host: the user is
// told to restart it, and the installer ends as after any installation.
[[noreturn]] void AskForRestart() {
  FlushKeys();
  WaitForDiskRemoval();
  ClearScreen(kPlainColour);
  WriteAt("Installation complete - please restart your computer now.", kPlainColour, 1, 1);
  machine::SetCursorShape(NormalCursor());
  machine::SetCursorPosition(1, 2);
  machine::EndProgram(0);
}

void OfferReboot() {
  const int lines = ListCount(kRebootScreen);
  const uint8_t box = ColourOf(Colour::kTextBox);
  if (lines > 0) {
    DrawBox(box, 9, 7, 64, lines + 2, true, true);
    for (int i = 1; i <= lines; ++i) WriteAt(ExpandMacros(LineText(kRebootScreen, i)), box, 11, 7 + i);
  }
  if (AskYesNo("Reboot your Computer System ?", 'Y', lines > 0 ? lines + 11 : 6, ScreenColour()))
    AskForRestart();
  if (lines > 0) ClearBox(ScreenColour(), 5, 7, 70, lines + 2);
}

}  // namespace

void FinishInstallation() {
  RunState& run = Run();
  if (!run.aborted) {
    if (ConfigChangeAsked()) OfferConfigUpdate();
    if (AutoexecChangeAsked()) OfferAutoexecUpdate();
    if (FlagSet(kOfferReboot)) OfferReboot();
    const bool stay = AskYesNo("Change To Application Directory?", 'Y', 16, ScreenColour());
    EnterDirectory(stay ? run.target_path : run.start_dir);
  }
  const uint8_t message = ColourOf(Colour::kMessage);
  ShowMessage(run.aborted ? "Installation Aborted - <<RunTime Error>>"
                          : "Installation Complete - Press any key to continue",
              message);
  FlushKeys();
  GetKeyCode();
  ShowMessage(FieldText(kFooterLine), message);
}

}  // namespace install
