// The shell's own end of the program.
#pragma once

namespace shell {

// Deletes the work files through TAPEIT.BAT, tells about DBF files, ends the program.
[[noreturn]] void ExitCleanup();

}  // namespace shell
