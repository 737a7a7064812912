#include "install/driver.h"

#include "install/captured_run.h"
#include "install/config_block.h"
#include "install/config_values.h"
#include "install/keys.h"
#include "install/location.h"
#include "install/text.h"
#include "machine/console/session.h"
#include "machine/console/video.h"
#include "machine/dos/environment.h"
#include "machine/dos/files.h"

namespace install {
namespace {

RunState gRun;

constexpr uint8_t kHorizontalLine = 0xC4;
constexpr uint8_t kPlainColour = 0x07;

std::string TitleLine() {
  std::string line(80, static_cast<char>(kHorizontalLine));
  const std::string title = " " + Trim(FieldText(kTitle)) + " ";
  const std::size_t start = (79 - std::min<std::size_t>(title.size(), 79)) / 2;
  line.replace(start - (start > 0 ? 1 : 0), title.size(), title);
  return line.substr(0, 80);
}

}  // namespace

RunState& Run() { return gRun; }

void StartRun() {
  StartLibrary();
  StartCapture();
  gRun = RunState{};
  gRun.status_window.colour = ColourOf(Colour::kStatus);
  gRun.door_window.colour = ColourOf(Colour::kInput);
  machine::SetCursorShape(kHiddenCursor);
  ClearScreen(ColourOf(Colour::kScreen));
  gRun.command_shell = machine::dos::GetEnvironment("COMSPEC").value_or("");
  gRun.source_drive = SourceDriveLetter();
  const char drive = machine::dos::CurrentDrive();
  const auto directory = machine::dos::CurrentDirectory(drive);
  gRun.start_dir = std::string(1, drive) + ":\\" + (directory.ok() ? directory.value : "");
  WriteAt(TitleLine(), ColourOf(Colour::kScreen), 1, 1);
  ShowMessage(FieldText(kFooterLine), ColourOf(Colour::kMessage));
}

void ShowStartScreen() {
  gRun.file_count = ListCount(kFileTable);
  const int lines = ListCount(kStartScreen);
  if (lines == 0) return;
  const uint8_t colour = ColourOf(Colour::kTextBox);
  DrawBox(colour, 9, 7, 64, lines + 2, true, true);
  for (int i = 1; i <= lines; ++i) WriteAt(ExpandMacros(LineText(kStartScreen, i)), colour, 11, 7 + i);
}

void ShowMainScreen() {
  ClearScreen(ColourOf(Colour::kScreen));
  WriteAt(TitleLine(), ColourOf(Colour::kScreen), 1, 1);
  ShowMessage(FieldText(kFooterLine), ColourOf(Colour::kMessage));
  ShowInstallingLine();
}

[[noreturn]] void EndRun(RunEnd end) {
  ClearScreen(kPlainColour);
  machine::SetCursorShape(NormalCursor());
  machine::EndProgram(static_cast<int>(end));
}

[[noreturn]] void RunInstaller() {
  StartRun();
  ShowStartScreen();
  if (!AskTargetPath()) EndRun(RunEnd::kAbortedByOperator);
  if (!PrepareTarget() || !InstallFileList()) EndRun(RunEnd::kFailed);
  FinishInstallation();
  // Aborted here means the file list was empty: nothing was installed.
  EndRun(Run().aborted ? RunEnd::kFailed : RunEnd::kInstalled);
}

}  // namespace install
