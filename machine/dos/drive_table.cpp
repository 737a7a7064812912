#include "machine/dos/drive_table.h"

#include <signal.h>

#include <array>
#include <cstdlib>
#include <string_view>

#include "machine/dos/environment.h"
#include "machine/dos/companions_directory.h"
#include "machine/dos/files.h"
#include "machine/dos/host_fs.h"
#include "machine/dos/names.h"
#include "machine/dos/path_resolution.h"
#include "machine/dos/user_drive.h"

namespace machine::dos {
namespace detail {
namespace {

constexpr int kDriveCount = 26;

struct DriveTable {
  bool loaded = false;
  bool companions_mapped = false;  // drive Z: is settled the first time it is asked for
  bool c_is_user_drive = false;    // C: is the per-user drive, taken without DOS_DRIVE_C
  std::array<DriveState, kDriveCount> drives;
  char current = 'C';
};

DriveTable& Storage() {
  static DriveTable table;
  return table;
}

DriveTable& Table() {
  DriveTable& table = Storage();
  if (!table.loaded) ResetDrives();
  return table;
}

int IndexOf(char letter) {
  char upper = UpperAscii(letter);
  return (upper >= 'A' && upper <= 'Z') ? upper - 'A' : -1;
}

// DOS_DRIVE_X names drive X. Without DOS_DRIVE_C, C: is the per-user drive when the
// working directory lies in it, otherwise the host root (an empty DOS_DRIVE_C leaves
// the machine without a drive C:).
std::string ConfiguredRoot(char letter, const std::string& working) {
  std::string variable = std::string("DOS_DRIVE_") + letter;
  const char* value = std::getenv(variable.c_str());
  if (value == nullptr) return letter == 'C' ? DefaultDriveCRoot(working) : "";
  if (*value == '\0') return "";
  return host::Canonical(value);
}

// The host names leading from root down to path, when path lies at or below root.
bool NamesBelow(const std::string& root, const std::string& path, std::vector<std::string>& names) {
  std::string prefix = root == "/" ? "/" : root + "/";
  if (path != root && path.compare(0, prefix.size(), prefix) != 0) return false;
  names.clear();
  std::string_view rest = path == root ? std::string_view{} : std::string_view(path).substr(prefix.size());
  while (!rest.empty()) {
    std::size_t slash = rest.find('/');
    names.emplace_back(rest.substr(0, slash));
    rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
  }
  return true;
}

// The companion programs must be reachable by a DOS path (COMSPEC, PATH). When no
// drive holds their directory, drive Z: stands for it, unless DOS_DRIVE_Z is set.
void MapCompanionsDrive(std::array<DriveState, kDriveCount>& drives) {
  const std::string companions = detail::CompanionsDirectory();
  std::vector<std::string> names;
  for (const DriveState& drive : drives) {
    if (!drive.root.empty() && NamesBelow(drive.root, companions, names)) return;
  }
  DriveState& z = drives[kDriveCount - 1];
  if (z.root.empty() && std::getenv("DOS_DRIVE_Z") == nullptr) z.root = companions;
}

}  // namespace

DriveState* FindDrive(char letter) {
  int index = IndexOf(letter);
  if (index < 0) return nullptr;
  DriveTable& table = Table();
  if (index == kDriveCount - 1 && !table.companions_mapped) {
    table.companions_mapped = true;
    MapCompanionsDrive(table.drives);
  }
  DriveState& drive = table.drives[static_cast<std::size_t>(index)];
  return drive.root.empty() ? nullptr : &drive;
}

char CurrentLetter() { return Table().current; }

void SetCurrentLetter(char letter) { Table().current = UpperAscii(letter); }

std::optional<std::string> ImpliedDriveC() {
  const DriveTable& table = Table();
  if (!table.c_is_user_drive) return std::nullopt;
  return table.drives['C' - 'A'].root;
}

std::string HostPathBelow(const DriveState& drive, const std::vector<std::string>& names) {
  std::string path = drive.root;
  for (const std::string& name : names) path = host::Join(path, name);
  return path;
}

void SyncWorkingDirectory() {
  DriveState* drive = FindDrive(CurrentLetter());
  if (drive == nullptr) return;
  if (host::ChangeWorkingDirectory(HostPathBelow(*drive, drive->directory)) != Error::None) {
    drive->directory.clear();
    // A root that cannot be entered leaves the host where it is.
    IgnoreError(host::ChangeWorkingDirectory(drive->root));
  }
}

}  // namespace detail

using detail::DriveState;

void ResetDrives() {
  // A write past the user's file size limit fails as a write to a full disk does,
  // instead of ending the program; children inherit this.
  signal(SIGXFSZ, SIG_IGN);
  detail::DriveTable& table = detail::Storage();
  table.loaded = true;
  table.companions_mapped = false;
  std::string working = host::WorkingDirectory();
  char best = 0;
  char fallback = 0;
  std::vector<std::string> best_names;
  for (int i = 0; i < detail::kDriveCount; ++i) {
    char letter = static_cast<char>('A' + i);
    DriveState& drive = table.drives[static_cast<std::size_t>(i)];
    drive.root = detail::ConfiguredRoot(letter, working);
    drive.directory.clear();
    if (drive.root.empty()) continue;
    if (fallback == 0 || letter == 'C') fallback = letter;
    std::vector<std::string> names;
    bool deeper = best == 0 || drive.root.size() > detail::FindDrive(best)->root.size();
    if (deeper && detail::NamesBelow(drive.root, working, names)) {
      best = letter;
      best_names = std::move(names);
    }
  }
  table.c_is_user_drive = std::getenv("DOS_DRIVE_C") == nullptr && table.drives['C' - 'A'].root != "/";
  if (best != 0) {
    table.current = best;
    detail::FindDrive(best)->directory = std::move(best_names);
  } else {
    // The working directory lies outside every drive: DOS starts at a drive's root.
    table.current = fallback == 0 ? 'C' : fallback;
    detail::SyncWorkingDirectory();
  }
}

char CurrentDrive() { return detail::CurrentLetter(); }

bool DriveExists(char letter) { return detail::FindDrive(letter) != nullptr; }

Error SelectDrive(char letter) {
  if (detail::FindDrive(letter) == nullptr) return Error::InvalidDrive;
  detail::SetCurrentLetter(letter);
  detail::SyncWorkingDirectory();
  return Error::None;
}

Outcome<std::string> CurrentDirectory(char drive_letter) {
  DriveState* drive = detail::FindDrive(drive_letter == 0 ? CurrentDrive() : drive_letter);
  if (drive == nullptr) return Error::InvalidDrive;
  return detail::DosFormBelow(drive->root, drive->directory);
}

Outcome<std::string> HostCurrentDirectory() {
  const DriveState* drive = detail::FindDrive(CurrentDrive());
  if (drive == nullptr) return Error::InvalidDrive;
  return detail::HostPathBelow(*drive, drive->directory);
}

namespace {

Outcome<int64_t> CappedAvailableSpace(const std::string& host_path) {
  constexpr int64_t kLargestReported = 2'147'483'647;
  Outcome<uint64_t> space = host::AvailableSpace(host_path);
  if (!space.ok()) return space.error;
  return space.value > static_cast<uint64_t>(kLargestReported) ? kLargestReported
                                                               : static_cast<int64_t>(space.value);
}

}  // namespace

Outcome<int64_t> FreeSpace(char drive_letter) {
  DriveState* drive = detail::FindDrive(drive_letter == 0 ? CurrentDrive() : drive_letter);
  if (drive == nullptr) return Error::InvalidDrive;
  return CappedAvailableSpace(drive->root);
}

Outcome<int64_t> FreeSpaceInCurrentDirectory() {
  const Outcome<std::string> directory = HostCurrentDirectory();
  if (!directory.ok()) return directory.error;
  return CappedAvailableSpace(directory.value);
}

}  // namespace machine::dos
