#include "shell/command_line.h"

#include <string_view>

#include "machine/console/settings_help.h"

namespace shell {
namespace {

constexpr std::string_view kUsage = "Usage: vaultix [NAME]\n";

constexpr std::string_view kHelp =
    "Catalogs the files of tape backups, in a DOS text screen of 80 x 25.\n"
    "Without NAME it shows the main menu. With NAME it logs the tape into the\n"
    "catalog DATA\\NAME of the directory that VAULTIX.CFG names, and ends.\n"
    "\n"
    "  -h, --help     show this help and exit\n"
    "      --version  show the version and exit\n"
    "\n"
    "The path index of the catalogs (no screen; exit 0 found, 1 not, 2 error):\n"
    "  vaultix --find PATTERN... [--catalog NAME] [--dir DIR] [--type f|d|l]\n"
    "          [--newer DATE] [--older DATE] [--larger SIZE] [--json|--tsv]\n"
    "  vaultix --catalogs [--dir DIR] [--json]\n"
    "  vaultix --export NAME --csv|--json [--dir DIR]\n"
    "\n"
    "Settings read from the environment:\n"
    "  TAPE           the tape: a directory of archives, a tape device or one archive\n"
    "  DOS_DRIVE_A ... DOS_DRIVE_Z\n"
    "                 the host directory that a drive letter stands for\n"
    "  XDG_DATA_HOME, HOME\n"
    "                 the per-user drive C: is $XDG_DATA_HOME/vaultix/C, else\n"
    "                 ~/.local/share/vaultix/C, taken when started inside it\n"
    "  COMSPEC, PATH  the command interpreter; where programs are looked for\n"
    "  DOS_LPT1       the printer: cups, cups:QUEUE, a device path or file:PATH\n"
    "  VAULTIX_PATH_INDEX\n"
    "                 off: logging passes leave the path index DATA\\NAME.DB alone\n";

constexpr std::string_view kExitStatus =
    "Exit status: 0 after Exit or a logging pass that logged files; 1 when the pass\n"
    "logged nothing or stopped on an error, or the terminal cannot be used; 2 for a\n"
    "parameter it does not know; N after \"Runtime error N\".\n";

constexpr std::string_view kVersion = "vaultix " VAULTIX_VERSION "\n";

bool IsOption(const std::string& parameter) { return !parameter.empty() && parameter[0] == '-'; }

CommandLine Refusal(const std::string& parameter) {
  return CommandLine{CommandAction::kRefuseParameter, {}, parameter};
}

CommandLine ReadOption(const std::string& option) {
  if (option == "--help" || option == "-h") return CommandLine{CommandAction::kShowHelp, {}, {}};
  if (option == "--version") return CommandLine{CommandAction::kShowVersion, {}, {}};
  return Refusal(option);
}

}  // namespace

std::string FirstParameter(const std::vector<std::string>& arguments) {
  std::string tail;
  for (const std::string& argument : arguments) tail += argument + ' ';
  constexpr const char* kBlanks = " \t";
  const std::size_t start = tail.find_first_not_of(kBlanks);
  if (start == std::string::npos) return {};
  return tail.substr(start, tail.find_first_of(kBlanks, start) - start);
}

CommandLine ReadCommandLine(const std::vector<std::string>& arguments) {
  std::vector<std::string> operands;
  for (const std::string& argument : arguments) {
    if (IsOption(argument)) return ReadOption(argument);
    operands.push_back(argument);
  }
  // A word such as " -h" inside one argument would otherwise become a catalog name.
  const std::string name = FirstParameter(operands);
  if (IsOption(name)) return Refusal(name);
  return CommandLine{CommandAction::kRunProgram, name, {}};
}

int AnswerCommandLine(const CommandLine& line) {
  switch (line.action) {
    case CommandAction::kShowHelp:
      return machine::PrintAnswer(stdout, machine::ProgramHelp(kUsage, kHelp, kExitStatus));
    case CommandAction::kShowVersion:
      return machine::PrintAnswer(stdout, kVersion);
    case CommandAction::kRefuseParameter:
      machine::PrintAnswer(stderr, "vaultix: unknown option '" + line.refused + "'\n" + std::string(kUsage) +
                        "Try 'vaultix --help' for more.\n");
      return 2;
    case CommandAction::kRunProgram:
      break;
  }
  return 0;
}

}  // namespace shell
