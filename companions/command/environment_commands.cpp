// ECHO, CLS, REM, PROMPT, SET, PATH, EXIT and PAUSE.

#include <string>

#include "companions/command/builtins.h"
#include "companions/command/line_parser.h"
#include "companions/command/output.h"
#include "machine/dos/environment.h"
#include "machine/dos/names.h"

namespace command {
namespace {

namespace dos = machine::dos;

// The text after the command's one delimiter character.
std::string_view AfterDelimiter(std::string_view tail) { return tail.empty() ? tail : tail.substr(1); }

void ShowEnvironment(int output) {
  for (const std::string& entry : dos::ChildEnvironment()) {
    const std::size_t equals = entry.find('=');
    if (equals == std::string::npos || equals == 0) continue;
    const std::string name = entry.substr(0, equals);
    WriteLine(output, name + "=" + dos::GetEnvironment(name).value_or(entry.substr(equals + 1)));
  }
}

}  // namespace

void RunEcho(CommandContext& context, std::string_view tail) {
  const bool blank_delimiter = tail.empty() || tail.front() == ' ' || tail.front() == '\t';
  const std::string_view text = AfterDelimiter(tail);
  if (blank_delimiter && TrimBlanks(text).empty()) {
    WriteLine(context.output, context.shell.echo ? "ECHO is on" : "ECHO is off");
    return;
  }
  const std::string word = dos::UpperAscii(TrimBlanks(text));
  if (blank_delimiter && (word == "ON" || word == "OFF")) {
    context.shell.echo = word == "ON";
    return;
  }
  WriteLine(context.output, text);
}

void RunCls(CommandContext& context, std::string_view) { WriteBytes(context.output, message::kClearScreen); }

void RunRem(CommandContext&, std::string_view) {}

void RunPrompt(CommandContext&, std::string_view tail) {
  std::string_view text = AfterDelimiter(tail);
  while (!text.empty() && (text.front() == ' ' || text.front() == '=')) text.remove_prefix(1);
  dos::SetEnvironment("PROMPT", text);
}

void RunSet(CommandContext& context, std::string_view tail) {
  std::string_view text = AfterDelimiter(tail);
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  if (TrimBlanks(text).empty()) {
    ShowEnvironment(context.output);
    return;
  }
  const std::size_t equals = text.find('=');
  if (equals == std::string_view::npos || equals == 0) {
    WriteLine(context.output, message::kSyntaxError);
    return;
  }
  dos::SetEnvironment(dos::UpperAscii(text.substr(0, equals)), text.substr(equals + 1));
}

void RunPath(CommandContext& context, std::string_view tail) {
  std::string_view text = TrimBlanks(AfterDelimiter(tail));
  if (!text.empty() && text.front() == '=') text = TrimBlanks(text.substr(1));
  if (text.empty()) {
    const std::string path = dos::GetEnvironment("PATH").value_or("");
    WriteLine(context.output, path.empty() ? std::string(message::kNoPath) : "PATH=" + path);
  } else if (text == ";") {
    dos::SetEnvironment("PATH", "");
  } else {
    dos::SetEnvironment("PATH", dos::UpperAscii(text));
  }
}

void RunExit(CommandContext& context, std::string_view) { context.shell.exit_requested = true; }

void RunPause(CommandContext& context, std::string_view) {
  WriteText(context.output, "Press any key to continue . . .");
  char key = 0;
  [[maybe_unused]] const bool typed = ReadByte(context.input, key);
  WriteText(context.output, "\r\n");
}

}  // namespace command
