#include "install/command_line.h"

#include <string_view>

#include "machine/console/settings_help.h"

namespace install {
namespace {

// The installed command's name: the one a user types, whichever copy of the
// diskette's INSTALL.EXE answers.
constexpr std::string_view kUsage = "Usage: vaultix-install [--help | --version]\n";

constexpr std::string_view kHelp =
    "Installs Vaultix from its diskette, drive A:, into a DOS directory (C:\\TAPE\n"
    "unless another is typed), in a DOS text screen of 80 x 25.\n"
    "\n"
    "  -h, --help     show this help and exit\n"
    "      --version  show the version and exit\n"
    "\n"
    "Settings read from the environment:\n"
    "  DOS_DRIVE_A ... DOS_DRIVE_Z\n"
    "                 the host directory that a drive letter stands for;\n"
    "                 vaultix-install sets DOS_DRIVE_A to its diskette\n"
    "  DOS_DRIVE_C    drive C:; without it vaultix-install makes and takes the\n"
    "                 per-user drive C:\n"
    "  XDG_DATA_HOME, HOME\n"
    "                 the per-user drive C: is $XDG_DATA_HOME/vaultix/C, else\n"
    "                 ~/.local/share/vaultix/C\n"
    "  COMSPEC, PATH  the command interpreter that copies the files; where\n"
    "                 programs are looked for\n";

constexpr std::string_view kExitStatus =
    "Exit status: 0 when every file was installed; 1 when the installation failed\n"
    "or the terminal cannot be used; 2 when the operator aborted it, or for a\n"
    "parameter it does not know; N after \"Runtime error N\".\n";

constexpr std::string_view kVersion = "vaultix-install " VAULTIX_VERSION "\n";

}  // namespace

CommandLine ReadCommandLine(const std::vector<std::string>& arguments) {
  if (arguments.empty()) return CommandLine{};
  const std::string& first = arguments.front();
  if (first == "--help" || first == "-h") return CommandLine{CommandAction::kShowHelp, {}};
  if (first == "--version") return CommandLine{CommandAction::kShowVersion, {}};
  return CommandLine{CommandAction::kRefuseParameter, first};
}

int AnswerCommandLine(const CommandLine& line) {
  switch (line.action) {
    case CommandAction::kShowHelp:
      return machine::PrintAnswer(stdout, machine::ProgramHelp(kUsage, kHelp, kExitStatus));
    case CommandAction::kShowVersion:
      return machine::PrintAnswer(stdout, kVersion);
    case CommandAction::kRefuseParameter: {
      const std::string_view what = line.refused.starts_with('-') ? "unknown option" : "unexpected argument";
      machine::PrintAnswer(stderr, "vaultix-install: " + std::string(what) + " '" + line.refused + "'\n" + std::string(kUsage) +
                        "Try 'vaultix-install --help' for more.\n");
      return 2;
    }
    case CommandAction::kInstall:
      break;
  }
  return 0;
}

}  // namespace install
