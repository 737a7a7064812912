// The installer's main flow and the state of its one run.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "install/screen.h"

namespace install {

struct RunState {
  std::string command_shell;
  char source_drive = 'A';
  std::string start_dir;
  std::string target_path;
  int file_count = 0;
  int disk_number = 1;
  bool step_failed = false;
  uint16_t extract_result = 0;
  bool aborted = false;
  WindowRec status_window{0, 16, 6, 50, 3};
  WindowRec door_window{0, 25, 15, 30, 3};
};

RunState& Run();

// The steps of the run, in order.
void StartRun();
void ShowStartScreen();
// True when a path was accepted, false when the user left with Esc.
bool AskTargetPath();
// Whether the target path P (spaces removed) may be used; shows the refusal.
bool ValidateTarget(const std::string& path);
// The "Installing" line with the target path field; returns the line's length.
int ShowInstallingLine();
// Clears the screen and draws the title line, the footer and the "Installing" line.
void ShowMainScreen();
// Checks the entries' directories, creates them and tests the free space; false
// when the run ends here.
bool PrepareTarget();
// "Needs <RequiredSpace as stored> bytes - only <free, 7 columns> available".
std::string SpaceMessage(std::string_view required, int64_t free);
// Works through the file list; false when a step failed.
bool InstallFileList();
// The system-file offers, the reboot offer, the application directory question
// and the closing message.
void FinishInstallation();
// What the installer's exit code tells its caller.
enum class RunEnd { kInstalled = 0, kFailed = 1, kAbortedByOperator = 2 };

// The end of every run: the screen cleared to light grey on black.
[[noreturn]] void EndRun(RunEnd end);

// The whole program.
[[noreturn]] void RunInstaller();

}  // namespace install
