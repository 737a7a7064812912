// DEL/ERASE, REN/RENAME and TYPE.

#include <string>

#include "companions/command/builtins.h"
#include "companions/command/copy_text.h"
#include "companions/command/dos_paths.h"
#include "companions/command/line_parser.h"
#include "companions/command/output.h"
#include "companions/command/parameters.h"
#include "companions/command/rename_pattern.h"
#include "machine/dos/files.h"
#include "machine/dos/names.h"

namespace command {
namespace {

namespace dos = machine::dos;

// Asks, then reads an answer line from the command's input; only "Y" (either case)
// says yes.
bool Confirm(CommandContext& context, std::string_view question) {
  WriteText(context.output, question);
  std::string answer;
  char c = 0;
  while (ReadByte(context.input, c) && c != '\n') {
    if (c != '\r') answer.push_back(c);
  }
  WriteText(context.output, "\r\n");
  const std::string_view trimmed = TrimBlanks(answer);
  return !trimmed.empty() && dos::UpperAscii(trimmed.front()) == 'Y';
}

bool ConfirmAllFiles(CommandContext& context) {
  return Confirm(context, "All files in directory will be deleted!\r\nAre you sure (Y/N)?");
}

// /P asks for each file.
bool ConfirmFile(CommandContext& context, const std::string& file) {
  return Confirm(context, dos::UpperAscii(file) + ",    Delete (Y/N)?");
}

}  // namespace

void RunDelete(CommandContext& context, std::string_view tail) {
  const auto parameters = TakeParameters(context.output, tail, {.switches = {"/P"}, .fewest = 1, .most = 1});
  if (!parameters) return;
  const bool ask_each = !parameters->switches.empty();
  std::string pattern = parameters->words.front();
  if (IsDirectory(pattern)) pattern = JoinPath(pattern, "*.*");
  if (!ask_each && LastComponent(pattern) == "*.*" && !ConfirmAllFiles(context)) return;
  const auto matches = MatchingFiles(pattern);
  if (!matches.ok()) {
    WriteLine(context.output, LookupMessage(matches.error));
    return;
  }
  for (const std::string& file : matches.value) {
    if (ask_each && !ConfirmFile(context, file)) continue;
    if (dos::Delete(file) != dos::Error::None) WriteLine(context.output, message::kAccessDenied);
  }
}

void RunRename(CommandContext& context, std::string_view tail) {
  const auto parameters = TakeParameters(context.output, tail, {.switches = {}, .fewest = 2, .most = 2});
  if (!parameters) return;
  const std::vector<std::string>& arguments = parameters->words;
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

// The file's text part (up to its first Ctrl-Z), block by block, as it is.
void RunType(CommandContext& context, std::string_view tail) {
  const auto parameters = TakeParameters(context.output, tail, {.switches = {}, .fewest = 1, .most = 1});
  if (!parameters) return;
  const std::string& file = parameters->words.front();
  if (HasWildcard(file)) {
    WriteLine(context.output, message::kFileNotFound);
    return;
  }
  if (IsDirectory(file)) {
    WriteLine(context.output, message::kAccessDenied);
    return;
  }
  const auto opened = dos::Open(file, dos::OpenMode(dos::kRead, dos::kDenyNone));
  if (!opened.ok()) {
    WriteLine(context.output, LookupMessage(opened.error));
    return;
  }
  std::vector<uint8_t> block(kCopyBlockSize);
  // TYPE says nothing of a file it cannot read on or an output that fills.
  static_cast<void>(CopyBlocks(opened.value, context.output, true, block));
  dos::IgnoreError(dos::Close(opened.value));
}

}  // namespace command
