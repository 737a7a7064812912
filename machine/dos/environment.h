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

// COMSPEC's value when it is not set: the DOS path of the COMMAND.COM installed with
// the programs; empty when no drive reaches it.
std::string DefaultComspec();
// The running program's own file as a DOS path, as DOS hands a program its name
// after its environment; nothing when no drive reaches it or the host cannot say.
std::optional<std::string> ProgramPath();
// Whether a host program is one of the companions (COMMAND.COM, TAPE.EXE, ...).
bool IsCompanion(std::string_view host_program);

// The host environment for a child: this process's, with the DOS view's changes and
// PATH and COMSPEC turned back into host form.
std::vector<std::string> ChildEnvironment();

// Forgets the DOS view's changes and takes the host environment again (after
// ResetDrives, and in tests).
void ResetEnvironment();

}  // namespace machine::dos
