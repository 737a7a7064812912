#include "companions/command/interpreter.h"


#include "companions/command/batch_file.h"
#include "companions/command/builtins.h"
#include "companions/command/line_parser.h"
#include "companions/command/output.h"
#include "companions/command/program_search.h"
#include "companions/command/redirection.h"
#include "machine/dos/environment.h"
#include "machine/dos/files.h"
#include "machine/dos/names.h"
#include "machine/process/child.h"

namespace command {
namespace {

namespace dos = machine::dos;

bool IsDriveChange(const CommandWord& word) {
  const std::string& name = word.name;
  if (name.size() != 2 || name[1] != ':' || !TrimBlanks(word.tail).empty()) return false;
  const char letter = dos::UpperAscii(name[0]);
  return letter >= 'A' && letter <= 'Z';
}

std::string CurrentPath() {
  const char drive = dos::CurrentDrive();
  const auto directory = dos::CurrentDirectory(drive);
  return std::string(1, drive) + ":\\" + (directory.ok() ? directory.value : "");
}

void RunProgram(Shell& shell, const CommandWord& word, const Streams& streams) {
  const auto program = FindProgram(word.name);
  if (!program) {
    WriteLine(shell.console, message::kBadCommand);
    return;
  }
  if (program->batch) {
    std::vector<std::string> arguments = {word.name};
    for (std::string& argument : SplitArguments(word.tail, kBatchSeparators)) arguments.push_back(std::move(argument));
    if (shell.in_batch) {
      shell.next_batch = program->dos_path;
      shell.next_batch_arguments = std::move(arguments);
    } else {
      RunBatchFile(shell, program->dos_path, std::move(arguments));
    }
    return;
  }
  const machine::ChildOutcome ran =
      machine::RunWithStandardHandles(program->dos_path, SplitArguments(word.tail), streams.input(), streams.output());
  if (ran.start_error != dos::Error::None) {
    WriteLine(shell.console, message::kBadCommand);
    return;
  }
  shell.exit_code = ran.exit_code;
}

// REM takes the rest of its line as it is, redirection signs included.
bool IsRemark(std::string_view line) {
  const CommandWord word = SplitCommandWord(line, {"REM"});
  return word.internal;
}

}  // namespace

std::string RenderPrompt(std::string_view prompt) {
  std::string out;
  for (std::size_t i = 0; i < prompt.size(); ++i) {
    if (prompt[i] != '$' || i + 1 >= prompt.size()) {
      out.push_back(prompt[i]);
      continue;
    }
    switch (dos::UpperAscii(prompt[++i])) {
      case 'P': out += CurrentPath(); break;
      case 'N': out.push_back(dos::CurrentDrive()); break;
      case 'G': out.push_back('>'); break;
      case 'L': out.push_back('<'); break;
      case 'B': out.push_back('|'); break;
      case 'Q': out.push_back('='); break;
      case '$': out.push_back('$'); break;
      case '_': out += "\r\n"; break;
      default: break;  // $E and the rest: never sent to the terminal as control codes
    }
  }
  return out;
}

void RunLine(Shell& shell, std::string_view line) {
  if (line.size() > kMaxLineLength) line = line.substr(0, kMaxLineLength);
  if (TrimBlanks(line).empty() || IsRemark(line)) return;
  const auto redirections = SplitRedirections(line);
  if (!redirections) {
    WriteLine(shell.console, message::kSyntaxError);
    return;
  }
  Streams streams(shell.input, shell.console);
  if (const auto failure = streams.Open(*redirections)) {
    WriteLine(shell.console, *failure);
    return;
  }
  if (TrimBlanks(redirections->command).empty()) return;
  const CommandWord word = SplitCommandWord(redirections->command, BuiltinNames());
  CommandContext context{shell, streams.input(), streams.output()};
  if (word.internal) {
    FindBuiltin(word.name)->run(context, word.tail);
  } else if (IsDriveChange(word)) {
    RunDriveChange(context, word.name[0]);
  } else {
    RunProgram(shell, word, streams);
  }
}

void RunBatchFile(Shell& shell, const std::string& dos_path, std::vector<std::string> arguments) {
  const bool was_in_batch = shell.in_batch;
  const bool was_echo = shell.echo;
  const std::vector<std::string> outer_arguments = shell.batch_arguments;
  std::string path = dos_path;
  shell.in_batch = true;
  shell.echo = true;
  shell.batch_arguments = std::move(arguments);
  for (;;) {
    const auto lines = ReadBatchLines(path);
    if (!lines.ok()) {
      WriteLine(shell.console, "Batch file missing");
      break;
    }
    for (const std::string& raw : lines.value) {
      RunBatchLine(shell, raw);
      if (shell.exit_requested || !shell.next_batch.empty()) break;
    }
    if (shell.exit_requested || shell.next_batch.empty()) break;
    path = std::move(shell.next_batch);
    shell.next_batch.clear();
    shell.batch_arguments = std::move(shell.next_batch_arguments);
  }
  shell.in_batch = was_in_batch;
  shell.batch_arguments = outer_arguments;
  if (!was_in_batch) shell.echo = was_echo;
}

void RunBatchLine(Shell& shell, std::string_view raw) {
  std::string_view text = raw;
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  if (text.empty() || text.front() == ':') return;
  const bool hidden = text.front() == '@';
  if (hidden) text.remove_prefix(1);
  std::string line = ExpandBatchLine(text, shell.batch_arguments, dos::GetEnvironment);
  if (line.size() > kMaxLineLength) line.resize(kMaxLineLength);
  if (shell.echo && !hidden && !TrimBlanks(line).empty()) {
    WriteText(shell.console, "\r\n" + RenderPrompt(dos::GetEnvironment("PROMPT").value_or("$P$G")));
    WriteLine(shell.console, line);
  }
  RunLine(shell, line);
}

int RunCommandTail(Shell& shell, std::string_view tail) {
  std::string_view text = TrimBlanks(tail);
  if (text.size() >= 2 && text[0] == '/' && dos::UpperAscii(text[1]) == 'C') {
    RunLine(shell, TrimBlanks(text.substr(2)));
    return shell.exit_code;
  }
  RunInteractive(shell);
  return shell.exit_code;
}

void RunInteractive(Shell& shell) {
  std::string line;
  while (!shell.exit_requested) {
    WriteText(shell.console, "\r\n" + RenderPrompt(dos::GetEnvironment("PROMPT").value_or("$P$G")));
    line.clear();
    char c = 0;
    bool got = false;
    while ((got = ReadByte(shell.input, c)) && c != '\n') {
      if (c != '\r') line.push_back(c);
    }
    if (!got && line.empty()) break;
    RunLine(shell, line);
  }
  WriteText(shell.console, "\r\n");
}

}  // namespace command
