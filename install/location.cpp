#include "install/location.h"

#include "install/keys.h"
#include "install/screen.h"
#include "install/text.h"
#include "machine/dos/environment.h"
#include "machine/dos/files.h"

namespace install {
namespace dos = machine::dos;
namespace {

Location gLocation{"C:\\", "UNKNOWN", ".EXE"};

// The program's own path; when the host cannot say, the current directory and
// "UNKNOWN.EXE", as on a DOS that does not tell a program its name.
std::string OwnProgramPath() {
  if (const std::optional<std::string> own = dos::ProgramPath()) return *own;
  const char drive = dos::CurrentDrive();
  const dos::Outcome<std::string> directory = dos::CurrentDirectory(drive);
  std::string path = std::string(1, drive) + ":\\" + (directory.ok() ? directory.value : "");
  path += "\\UNKNOWN.EXE";
  if (const std::size_t doubled = path.find("\\\\"); doubled != std::string::npos) path.erase(doubled, 1);
  return path;
}

}  // namespace

Location SplitPath(std::string path) {
  if (path.size() > 79) path.resize(79);
  Location location;
  const std::size_t slash = path.find_last_of("\\:");
  const std::size_t name_start = slash == std::string::npos ? 0 : slash + 1;
  location.directory = path.substr(0, name_start);
  std::string file = path.substr(name_start);
  const std::size_t dot = file.rfind('.');
  if (dot != std::string::npos) {
    location.extension = file.substr(dot);
    file.resize(dot);
  }
  location.name = file;
  return location;
}

const Location& InstallerLocation() { return gLocation; }

char SourceDriveLetter() {
  return gLocation.directory.empty() ? dos::CurrentDrive() : gLocation.directory[0];
}

void StartLibrary() {
  gLocation = SplitPath(OwnProgramPath());
  StartInput();
  SaveCursorShapes();
}

}  // namespace install
