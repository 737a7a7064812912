// Where the companion programs are on the host, for the DOS layer's own use: the
// drive Z: default, PATH and COMSPEC. Everything outside the layer gets DOS-form
// answers from environment.h instead.
#pragma once

#include <string>

namespace machine::dos::detail {

// The host path of the running program; empty when the host cannot say.
std::string RunningProgramPath();

// The host directory of the companion programs (COMMAND.COM, TAPE.EXE, ...), found
// relative to the running program, in a build tree as in an installed tree.
std::string CompanionsDirectory();

}  // namespace machine::dos::detail
