// The catalog program's command line: the options, answered on the standard streams
// before the screen starts, and the one catalog name of a logging pass.
#pragma once

#include <string>
#include <vector>

namespace shell {

enum class CommandAction { kRunProgram, kShowHelp, kShowVersion, kRefuseParameter };

struct CommandLine {
  CommandAction action = CommandAction::kRunProgram;
  // The first blank-separated word of the arguments that are no options; empty
  // for the main menu.
  std::string catalog_name;
  // kRefuseParameter: the parameter as given.
  std::string refused;
};

// arguments: the command line after the program name. A parameter beginning with
// '-' is an option; the first option decides. A catalog name never begins with '-'.
CommandLine ReadCommandLine(const std::vector<std::string>& arguments);

// The first blank-separated word of the arguments, as DOS hands the program one
// command tail; empty when there is none.
std::string FirstParameter(const std::vector<std::string>& arguments);

// Prints the help or the version on standard output, or the usage line of a
// refused parameter on standard error; returns the program's exit code: 0, 2 for a
// refused parameter, 1 when standard output could not be written.
int AnswerCommandLine(const CommandLine& line);

}  // namespace shell
