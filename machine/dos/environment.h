// The environment as the DOS programs see it: COMSPEC and PATH in DOS form.
// The host environment keeps host forms; conversion happens here both ways.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace machine::dos {

// A variable of the DOS environment. PATH is the host PATH in DOS form with the
// companions directory after the user's entries; COMSPEC, when not set, names the
// COMMAND.COM of the companions directory.
std::optional<std::string> GetEnvironment(std::string_view name);
void SetEnvironment(std::string_view name, std::string_view value);  // empty value removes it

// The host directory of the companion programs (COMMAND.COM, TAPE.EXE, ...), found
// relative to the running program, in a build tree as in an installed tree.
std::string CompanionsDirectory();

// The host environment for a child: this process's, with the DOS view's changes and
// PATH and COMSPEC turned back into host form.
std::vector<std::string> ChildEnvironment();

// Forgets the DOS view's changes and takes the host environment again (after
// ResetDrives, and in tests).
void ResetEnvironment();

}  // namespace machine::dos
