// The installer's command line: it installs when given nothing, and answers its
// options on the standard streams before the screen starts.
#pragma once

#include <string>
#include <vector>

namespace install {

enum class CommandAction { kInstall, kShowHelp, kShowVersion, kRefuseParameter };

struct CommandLine {
  CommandAction action = CommandAction::kInstall;
  std::string refused;  // kRefuseParameter: the parameter as given
};

// arguments: the command line after the program name. The first parameter decides;
// the installer takes no parameter but its options.
CommandLine ReadCommandLine(const std::vector<std::string>& arguments);

// Prints the help or the version on standard output, or the usage line of a
// refused parameter on standard error; returns the program's exit code: 0, 2 for a
// refused parameter, 1 when standard output could not be written.
int AnswerCommandLine(const CommandLine& line);

}  // namespace install
