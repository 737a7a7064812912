#include "shell/configuration.h"

#include "machine/console/session.h"
#include "machine/dos/files.h"
#include "machine/dos/text_file.h"
#include "platform/console.h"
#include "platform/screen.h"

namespace shell {

namespace {

constexpr char kConfigName[] = "VAULTIX.CFG";
constexpr std::size_t kLineRoom = 255;

void ShowMissingConfigMessage() {
  platform::PopMessage(20, 24, 15, 4, "Error - Can't locate VAULTIX.CFG!, Press ANY key");
  platform::ShowCursor();
  platform::ClearScreen();
}

void StopOn(machine::dos::Error error) {
  if (error != machine::dos::Error::None) machine::RuntimeError(machine::dos::Number(error));
}

}  // namespace

void ConfigDialog() {
  machine::dos::TextFile config;
  StopOn(config.Create("vaultix.cfg"));
  platform::MoveCursor(1, 1);
  platform::WriteText("What directory is the CMS tape software located in ->");
  const std::string directory = platform::ReadLine(kLineRoom);
  StopOn(config.WriteLine(directory));
  StopOn(config.WriteLine(directory));
  StopOn(config.Close());
}

std::string ReadCmsDirectory() {
  machine::dos::TextFile config;
  if (config.OpenForReading(kConfigName) != machine::dos::Error::None) {
    ShowMissingConfigMessage();
    ConfigDialog();
    if (config.OpenForReading(kConfigName) != machine::dos::Error::None) {
      ShowMissingConfigMessage();
      // The next step would read a file that is not open.
      machine::RuntimeError(machine::dos::Number(machine::dos::Error::FileNotOpen));
    }
  }
  std::string directory;
  StopOn(config.ReadLine(directory, kLineRoom));
  StopOn(config.Close());
  return directory;
}

void EnterCmsDirectory(const std::string& directory) {
  std::string rest = directory;
  if (rest.size() >= 2 && rest[1] == ':') {
    StopOn(machine::dos::SelectDrive(rest[0]));
    rest.erase(0, 2);
  }
  if (!rest.empty()) StopOn(machine::dos::ChangeDirectory(rest));
}

}  // namespace shell
