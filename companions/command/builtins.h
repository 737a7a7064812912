// The internal commands. Each takes the rest of its line (delimiter included, as
// typed) and writes to the command's output, which redirection may have changed.
#pragma once

#include <string_view>
#include <vector>

#include "companions/command/interpreter.h"

namespace command {

struct CommandContext {
  Shell& shell;
  machine::dos::Handle input;
  machine::dos::Handle output;
};

using BuiltinFunction = void (*)(CommandContext& context, std::string_view tail);

struct Builtin {
  std::string_view name;
  BuiltinFunction run;
};

const Builtin* FindBuiltin(std::string_view upper_name);
const std::vector<std::string_view>& BuiltinNames();

// environment_commands.cpp
void RunEcho(CommandContext& context, std::string_view tail);
void RunCls(CommandContext& context, std::string_view tail);
void RunRem(CommandContext& context, std::string_view tail);
void RunPrompt(CommandContext& context, std::string_view tail);
void RunSet(CommandContext& context, std::string_view tail);
void RunPath(CommandContext& context, std::string_view tail);
void RunExit(CommandContext& context, std::string_view tail);
void RunPause(CommandContext& context, std::string_view tail);

// directory_commands.cpp
void RunChangeDirectory(CommandContext& context, std::string_view tail);
void RunMakeDirectory(CommandContext& context, std::string_view tail);
void RunRemoveDirectory(CommandContext& context, std::string_view tail);
// "X:" alone: select drive X.
void RunDriveChange(CommandContext& context, char drive);

// file_commands.cpp
void RunDelete(CommandContext& context, std::string_view tail);
void RunRename(CommandContext& context, std::string_view tail);
void RunType(CommandContext& context, std::string_view tail);

// copy_command.cpp
void RunCopy(CommandContext& context, std::string_view tail);

}  // namespace command
