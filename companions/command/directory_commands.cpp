// CD/CHDIR, MD/MKDIR, RD/RMDIR and the drive change "X:".
#include <string>

#include "companions/command/builtins.h"
#include "companions/command/output.h"
#include "companions/command/parameters.h"
#include "machine/dos/files.h"
#include "machine/dos/names.h"

namespace command {
namespace {

namespace dos = machine::dos;

bool IsDriveOnly(std::string_view text) {
  return text.size() == 2 && text[1] == ':' && dos::UpperAscii(text[0]) >= 'A' && dos::UpperAscii(text[0]) <= 'Z';
}

void ShowDirectory(int output, char drive) {
  const auto directory = dos::CurrentDirectory(drive);
  if (!directory.ok()) {
    WriteLine(output, message::kInvalidDrive);
    return;
  }
  WriteLine(output, std::string(1, drive) + ":\\" + directory.value);
}

}  // namespace

// A delimiter typed against the name ("CD\", "CD..") is part of the path.
void RunChangeDirectory(CommandContext& context, std::string_view tail) {
  const auto parameters = TakeParameters(context.output, tail, {.switches = {}, .fewest = 0, .most = 1});
  if (!parameters) return;
  if (parameters->words.empty()) {
    ShowDirectory(context.output, dos::CurrentDrive());
    return;
  }
  const std::string& path = parameters->words.front();
  if (IsDriveOnly(path)) {
    const char drive = dos::UpperAscii(path[0]);
    if (!dos::DriveExists(drive)) {
      WriteLine(context.output, message::kInvalidDrive);
      return;
    }
    ShowDirectory(context.output, drive);
    return;
  }
  const dos::Error error = dos::ChangeDirectory(path);
  if (error == dos::Error::InvalidDrive) {
    WriteLine(context.output, message::kInvalidDrive);
  } else if (error != dos::Error::None) {
    WriteLine(context.output, message::kInvalidDirectory);
  }
}

namespace {

// MD and RD: one path, and one message for any failure but a drive that is not there.
void ChangeDirectoryTree(CommandContext& context, std::string_view tail, dos::Error (*change)(std::string_view),
                         std::string_view failure) {
  const auto parameters = TakeParameters(context.output, tail, {.switches = {}, .fewest = 1, .most = 1});
  if (!parameters) return;
  const dos::Error error = change(parameters->words.front());
  if (error == dos::Error::InvalidDrive) {
    WriteLine(context.output, message::kInvalidDrive);
  } else if (error != dos::Error::None) {
    WriteLine(context.output, failure);
  }
}

}  // namespace

void RunMakeDirectory(CommandContext& context, std::string_view tail) {
  ChangeDirectoryTree(context, tail, dos::MakeDirectory, message::kUnableToCreateDirectory);
}

void RunRemoveDirectory(CommandContext& context, std::string_view tail) {
  ChangeDirectoryTree(context, tail, dos::RemoveDirectory, message::kCannotRemoveDirectory);
}

void RunDriveChange(CommandContext& context, char drive) {
  const char letter = dos::UpperAscii(drive);
  if (!dos::DriveExists(letter) || dos::SelectDrive(letter) != dos::Error::None) {
    WriteLine(context.output, message::kInvalidDrive);
  }
}

}  // namespace command
