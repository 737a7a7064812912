// One line taken apart as the command interpreter takes it: expanded as a batch
// line, split into redirections, command word, arguments and parameters, and the
// name patterns and paths its words may be. Shared by the line and batch harnesses.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "companions/command/builtins.h"
#include "companions/command/dos_paths.h"
#include "companions/command/line_parser.h"
#include "companions/command/parameters.h"
#include "companions/command/rename_pattern.h"
#include "fuzz/fuzz_drive.h"

namespace fuzz {

inline std::optional<std::string> LookUpVariable(std::string_view name) {
  if (name == "PATH") return std::string("C:\\DOS;C:\\%X%");
  if (name == "EMPTY") return std::string();
  return std::nullopt;
}

inline void CheckWord(std::string_view word, std::string_view other) {
  command::IsSwitch(word);
  command::HasWildcard(word);
  command::IsNulDevice(word);
  const std::string prefix = command::DirectoryPrefix(word);
  Require(prefix.size() <= word.size() && word.substr(0, prefix.size()) == prefix);
  const std::string_view last = command::LastComponent(word);
  Require(last.size() <= word.size());
  command::JoinPath(prefix, last);
  command::ApplyNamePattern(word, other);
  command::ApplyNamePattern(other, word);
}

inline void CheckCommandLine(std::string_view raw) {
  static const std::vector<std::string> arguments{"TAPE1.BAT", "%1", "C:\\P100%", "", "A B"};
  const std::string line = command::ExpandBatchLine(raw, arguments, LookUpVariable);
  if (raw.find('%') == std::string_view::npos) Require(line == raw);
  const std::optional<command::Redirections> split = command::SplitRedirections(line);
  if (!split) return;
  Require(split->command.size() <= line.size());
  const command::CommandWord word = command::SplitCommandWord(split->command, command::BuiltinNames());
  if (word.internal) Require(command::FindBuiltin(word.name) != nullptr);
  const std::vector<std::string> words = command::SplitArguments(word.tail);
  command::SplitArguments(word.tail, command::kBatchSeparators);
  const command::Parameters parameters = command::ReadParameters(word.tail);
  for (const std::string& each : parameters.switches) Require(!each.empty());
  command::ParameterError(parameters, {{"/P", "/-Y"}, 1, 2});
  std::string_view previous = word.name;
  for (const std::string& each : words) {
    CheckWord(each, previous);
    previous = each;
  }
  for (std::string_view target : {std::string_view(split->input), std::string_view(split->output)}) {
    if (!target.empty()) CheckWord(target, word.name);
  }
  command::TrimBlanks(line);
}

}  // namespace fuzz
