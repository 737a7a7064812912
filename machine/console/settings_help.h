// The settings of the terminal, the keyboard and the clock that every program on
// this machine reads from the environment, as the lines of a program's --help.
#pragma once

#include <string_view>

namespace machine {

// Lines of two columns, the setting's name from column 3 and its meaning from
// column 18, each ended by a newline.
std::string_view ConsoleSettingsHelp();

}  // namespace machine
