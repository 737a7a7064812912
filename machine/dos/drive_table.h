// The drive table of the DOS layer: which host directory each drive letter stands
// for, each drive's current directory, and the current drive.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace machine::dos::detail {

struct DriveState {
  std::string root;                    // canonical host directory; empty: no such drive
  std::vector<std::string> directory;  // host names from the root down to the current directory
};

// The drive of a letter (either case), or nullptr when it does not exist.
DriveState* FindDrive(char letter);
char CurrentLetter();
void SetCurrentLetter(char letter);

// C:'s host directory when it is the per-user drive that the working directory of the
// start chose without DOS_DRIVE_C (user_drive.h); children are told it, so that they
// see the same drive C: wherever they start.
std::optional<std::string> ImpliedDriveC();

// The host path of a list of host names below a drive's root.
std::string HostPathBelow(const DriveState& drive, const std::vector<std::string>& names);

// Makes the host working directory the current directory of the current drive.
// The directory may be gone (removed by someone else): then the drive goes back to
// its root.
void SyncWorkingDirectory();

}  // namespace machine::dos::detail
