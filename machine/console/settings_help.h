// The settings of the terminal, the keyboard and the clock that every program on
// this machine reads from the environment, as the lines of a program's --help,
// and the writing of a program's answer to an option.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace machine {

// Lines of two columns, the setting's name from column 3 and its meaning from
// column 18, each ended by a newline.
std::string_view ConsoleSettingsHelp();

// A program's --help: its usage and own settings, then those every program reads,
// then its exit status.
std::string ProgramHelp(std::string_view usage, std::string_view own_help, std::string_view exit_status);

// Writes text whole to stream; 0, or 1 when it could not be written (a closed pipe).
int PrintAnswer(std::FILE* stream, std::string_view text);

}  // namespace machine
