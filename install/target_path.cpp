// The target path question and its validation.
#include <string>

#include "install/config_block.h"
#include "install/config_values.h"
#include "install/driver.h"
#include "install/keys.h"
#include "install/paths.h"
#include "install/picture_editor.h"
#include "install/prompts.h"
#include "install/text.h"
#include "machine/dos/files.h"

namespace install {
namespace dos = machine::dos;
namespace {

constexpr char kArea[] = "TARGET";

uint8_t ScreenColour() { return ColourOf(Colour::kScreen); }

void ClearStartScreen() { ClearBox(ScreenColour(), 5, 7, 70, ListCount(kStartScreen) + 2); }

bool Refuse(const char* message) {
  ShowError(message, kArea);
  return false;
}

bool ValidateRoot(const std::string& path) {
  dos::FindData found;
  const dos::Error error = dos::FindFirst(path + "*.*", dos::attr::kAll & ~dos::attr::kVolume, found);
  if (error != dos::Error::None && error != dos::Error::NoMoreFiles) return Refuse("Invalid Drive");
  if (RemoveSpaces(FieldText(kDefaultTarget)).size() < 4) return true;
  return AskYesNo("Install in root directory?", 'N', 16, ScreenColour());
}

bool ValidateDirectory(const std::string& path) {
  const std::string full = FullPath(path);
  switch (dos::MakeDirectory(full)) {
    case dos::Error::None:
      return true;
    case dos::Error::PathNotFound:
      if (DriveReady(path) && PathNameValid(path)) return true;
      return Refuse("Invalid path");
    case dos::Error::AccessDenied:
      if (DirectoryExists(full)) {
        ClearStartScreen();
        return AskYesNo("Directory of this name already exists. Continue?", 'Y', 10, ScreenColour());
      }
      if (FileExists(full)) return Refuse("A File of this name exists!");
      return Refuse("Invalid path");
    default:
      return Refuse("Invalid path");
  }
}

int FieldWidth(int line_length) { return line_length < 37 || line_length > 77 ? 40 : 77 - line_length; }

}  // namespace

int ShowInstallingLine() {
  const std::string line = "Installing " + Trim(FieldText(kTitle)) + " from " +
                           std::string(1, Run().source_drive) + ": to ";
  WriteAt(line, ScreenColour(), 2, 3);
  const int length = static_cast<int>(line.size());
  WriteAt(PadRight(Run().target_path, 60).substr(0, FieldWidth(length)), ColourOf(Colour::kInput),
          length + 3, 3);
  return length;
}

bool ValidateTarget(const std::string& path) {
  if (path.size() <= 2) return Refuse("Invalid Path");
  if (path.size() == 3 && path.substr(1, 2) == ":\\") return ValidateRoot(path);
  return ValidateDirectory(path);
}

bool AskTargetPath() {
  RunState& run = Run();
  run.target_path = PadRight(FieldText(kDefaultTarget), 60);
  const int length = ShowInstallingLine();
  const int width = FieldWidth(length);
  const uint8_t input = ColourOf(Colour::kInput);
  // Esc ends the question, in the field or in a question of the validation.
  for (;;) {
    EditField(length + 3, 3, run.target_path, 'C', "40U", width, input);
    if (LastKey() == keycode::kEscape) break;
    if (ValidateTarget(RemoveSpaces(run.target_path)) || LastKey() == keycode::kEscape) break;
  }
  SetFieldText(kDefaultTarget, run.target_path.substr(0, 40));
  ClearStartScreen();
  if (LastKey() == keycode::kEscape) {
    const uint8_t message = ColourOf(Colour::kMessage);
    ShowMessage("Installation Aborted by Operator - Press any Key", message);
    FlushKeys();
    GetKeyCode();
    ShowMessage(FieldText(kFooterLine), message);
    return false;
  }
  return true;
}

}  // namespace install
