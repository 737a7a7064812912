/*
 * Runs a table of argument lists through ReadCommandLine and compares the action, catalog name and
 * refused word of each result. The rows fix how options, catalog names and blanks rank against
 * each other.
 */
#include "shell/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using shell::CommandAction;

// Arguments hold no program name, so an empty list stands for a start without parameters.
struct CommandLineCase {
  std::vector<std::string> arguments;
  CommandAction action;
  // Empty also when a name was given but another action won, as for TAPES followed by -x.
  const char* catalog_name;
  // The offending word without its leading blanks: " -h" is refused as "-h", though "-h" alone
  // shows help.
  const char* refused;
};

TEST(CommandLine, OptionsDecideAndTheCatalogIsTheFirstWordOfTheRest) {
  // The first deciding argument wins: --version before --help shows the version, -x before --help
  // is refused.
  const CommandLineCase cases[] = {
      {{}, CommandAction::kRunProgram, "", ""},
      {{"TAPES"}, CommandAction::kRunProgram, "TAPES", ""},
      {{"TAPES", "OTHER"}, CommandAction::kRunProgram, "TAPES", ""},
      {{"my cat"}, CommandAction::kRunProgram, "my", ""},
      {{"", "  ", "\tLATE"}, CommandAction::kRunProgram, "LATE", ""},
      {{"   "}, CommandAction::kRunProgram, "", ""},
      {{"A-B"}, CommandAction::kRunProgram, "A-B", ""},
      {{"--help"}, CommandAction::kShowHelp, "", ""},
      {{"-h"}, CommandAction::kShowHelp, "", ""},
      {{"--version"}, CommandAction::kShowVersion, "", ""},
      {{"TAPES", "--help"}, CommandAction::kShowHelp, "", ""},
      {{"--version", "--help"}, CommandAction::kShowVersion, "", ""},
      {{"--HELP"}, CommandAction::kRefuseParameter, "", "--HELP"},
      {{"-H"}, CommandAction::kRefuseParameter, "", "-H"},
      {{"--versio"}, CommandAction::kRefuseParameter, "", "--versio"},
      {{"-"}, CommandAction::kRefuseParameter, "", "-"},
      {{"--"}, CommandAction::kRefuseParameter, "", "--"},
      {{"-x", "--help"}, CommandAction::kRefuseParameter, "", "-x"},
      {{"TAPES", "-x"}, CommandAction::kRefuseParameter, "", "-x"},
      // A word of the command tail that begins with '-' is never a catalog name.
      {{" -h"}, CommandAction::kRefuseParameter, "", "-h"},
      {{"", "\t-NAME"}, CommandAction::kRefuseParameter, "", "-NAME"},
  };
  for (const CommandLineCase& c : cases) {
    // front() on an empty vector is undefined, so the first row needs its own label.
    const std::string shown = c.arguments.empty() ? "(none)" : c.arguments.front();
    const shell::CommandLine line = shell::ReadCommandLine(c.arguments);
    EXPECT_EQ(line.action, c.action) << shown;
    EXPECT_EQ(line.catalog_name, c.catalog_name) << shown;
    EXPECT_EQ(line.refused, c.refused) << shown;
  }
}

}  // namespace
