// DEL/ERASE, REN/RENAME and TYPE.
#include <unistd.h>

#include <string>

#include "companions/command/builtins.h"
#include "companions/command/copy_text.h"
#include "companions/command/dos_paths.h"
#include "companions/command/line_parser.h"
#include "companions/command/output.h"
#include "companions/command/rename_pattern.h"
#include "machine/dos/files.h"
#include "machine/dos/names.h"

namespace command {
namespace {

namespace dos = machine::dos;

std::vector<std::string> FileArguments(std::string_view tail) { return SplitArguments(TrimBlanks(tail)); }

bool IsSwitch(std::string_view argument, std::string_view upper_switch) {
  return dos::UpperAscii(argument) == upper_switch;
}

// Reads an answer line from the command's input; only "Y" (either case) says yes.
bool ConfirmAllFiles(CommandContext& context) {
  WriteText(context.output, "All files in directory will be deleted!\r\nAre you sure (Y/N)?");
  std::string answer;
  char c = 0;
  while (::read(context.input, &c, 1) == 1 && c != '\n' && c != '\r') answer.push_back(c);
  WriteText(context.output, "\r\n");
  const std::string_view trimmed = TrimBlanks(answer);
  return !trimmed.empty() && dos::UpperAscii(trimmed.front()) == 'Y';
}

void DeletePattern(CommandContext& context, std::string pattern) {
  if (IsDirectory(pattern)) pattern = JoinPath(pattern, "*.*");
  if (LastComponent(pattern) == "*.*" && !ConfirmAllFiles(context)) return;
  const auto matches = MatchingFiles(pattern);
  if (!matches.ok()) {
    WriteLine(context.output, LookupMessage(matches.error));
    return;
  }
  for (const std::string& file : matches.value) {
    if (dos::Delete(file) != dos::Error::None) WriteLine(context.output, message::kAccessDenied);
  }
}

}  // namespace

void RunDelete(CommandContext& context, std::string_view tail) {
  std::vector<std::string> patterns;
  for (std::string& argument : FileArguments(tail)) {
    if (!IsSwitch(argument, "/P")) patterns.push_back(std::move(argument));
  }
  if (patterns.empty()) {
    WriteLine(context.output, message::kParameterMissing);
    return;
  }
  for (std::string& pattern : patterns) DeletePattern(context, std::move(pattern));
}

void RunRename(CommandContext& context, std::string_view tail) {
  const auto arguments = FileArguments(tail);
  if (arguments.size() < 2) {
    WriteLine(context.output, message::kParameterMissing);
    return;
  }
  if (arguments.size() > 2) {
    WriteLine(context.output, message::kTooManyParameters);
    return;
  }
  const std::string& new_pattern = arguments[1];
  if (new_pattern.find_first_of("\\/:") != std::string::npos) {
    WriteLine(context.output, message::kInvalidParameter);
    return;
  }
  const auto matches = MatchingFiles(arguments[0]);
  if (!matches.ok()) {
    const bool missing = matches.error == dos::Error::FileNotFound;
    WriteLine(context.output, missing ? message::kDuplicateName : LookupMessage(matches.error));
    return;
  }
  for (const std::string& file : matches.value) {
    const std::string new_name = ApplyNamePattern(new_pattern, LastComponent(file));
    if (dos::Rename(file, DirectoryPrefix(file) + new_name) != dos::Error::None) {
      WriteLine(context.output, message::kDuplicateName);
    }
  }
}

void RunType(CommandContext& context, std::string_view tail) {
  const auto arguments = FileArguments(tail);
  if (arguments.empty()) {
    WriteLine(context.output, message::kParameterMissing);
    return;
  }
  for (const std::string& file : arguments) {
    if (HasWildcard(file)) {
      WriteLine(context.output, message::kFileNotFound);
      continue;
    }
    if (IsDirectory(file)) {
      WriteLine(context.output, message::kAccessDenied);
      continue;
    }
    const auto data = ReadWholeFile(file);
    if (!data.ok()) {
      WriteLine(context.output, LookupMessage(data.error));
      continue;
    }
    WriteBytes(context.output, TextPart(data.value));
  }
}

}  // namespace command
