// The per-user drive C:. The installer's command puts the product under a directory
// of the user's own, ${XDG_DATA_HOME:-$HOME/.local/share}/vaultix/C, as drive C:
// (root is a user like any other). A program started inside that directory without
// DOS_DRIVE_C finds the same drive C:, so the installed VAULTIX.CFG's C:\TAPE is
// where the product is; started anywhere else, C: is the host root.
#pragma once

#include <string>

namespace machine::dos::detail {

// The per-user drive's host directory as the environment names it: XDG_DATA_HOME,
// else HOME/.local/share, then vaultix/C; a relative or empty value counts as unset.
// Empty when neither names a directory. Whether it exists is not looked at.
std::string UserDriveDirectory();

// The host directory of drive C: when DOS_DRIVE_C is not set, for the host working
// directory of the start (canonical): the per-user drive when the working directory
// lies in it, otherwise "/".
std::string DefaultDriveCRoot(const std::string& working);

}  // namespace machine::dos::detail
