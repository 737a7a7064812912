// What the entry steps share: the entry's name and kind, the command interpreter,
// entering directories and the status window.
#include <string>

#include "install/config_block.h"
#include "install/driver.h"
#include "install/screen.h"
#include "install/text.h"
#include "install/transfer.h"
#include "machine/console/session.h"
#include "machine/dos/files.h"
#include "machine/process/child.h"

namespace install {
namespace dos = machine::dos;

std::string EntryName(int n) { return RemoveSpaces(FieldText(FileNameOf(n))); }
bool IsExecuteEntry(int n) { return EntryKind(n) == 'E'; }
bool IsArchiveEntry(int n) { return EntryKind(n) == 'S'; }
bool IsPartList(int n) { return FieldText(FileNameOf(n)).find(".SI") != std::string::npos; }

int RunShellCommand(std::string_view tail) {
  const machine::ChildOutcome outcome =
      machine::RunChild(Run().command_shell, machine::SplitCommandTail(tail));
  return outcome.start_error != dos::Error::None ? dos::Number(outcome.start_error) : outcome.exit_code;
}

void EnterDirectory(std::string_view path) {
  std::string directory(path);
  if (directory.size() == 2 && directory[1] == ':') directory += '\\';
  dos::Error error = dos::Error::None;
  if (directory.size() >= 2 && directory[1] == ':') error = dos::SelectDrive(directory[0]);
  if (error == dos::Error::None) error = dos::ChangeDirectory(directory);
  if (error != dos::Error::None) machine::RuntimeError(dos::Number(error));
}

std::string EntryDirectory(int n) {
  const std::string sub_dir = RemoveSpaces(FieldText(SubDirOf(n)));
  const std::string target = RemoveSpaces(Run().target_path);
  return sub_dir.empty() ? target : target + "\\" + sub_dir;
}

void EnterEntryDirectory(int n) { EnterDirectory(EntryDirectory(n)); }

void ShowStatus(std::string_view text, std::string_view label, bool blinking) {
  const WindowRec& window = Run().status_window;
  OpenWindow(window, false, true);
  WriteInWindow(window, text, window.colour, 2, 1);
  const uint8_t label_colour = blinking ? static_cast<uint8_t>(window.colour ^ 0x80) : window.colour;
  WriteInWindow(window, label, label_colour, 2, 1);
}

}  // namespace install
