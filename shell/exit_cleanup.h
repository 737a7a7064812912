// The end of an interactive run: the work files deleted through TAPEIT.BAT, a
// notice about exported DBF files, exit code 0; a work file the batch did not
// delete is named in a message, and the exit code is 1.
#pragma once

#include <string>
#include <vector>

namespace shell {

// "path\DATA\pattern" below the tape software directory, joined without doubling a
// backslash; with no directory configured, the DATA directory of the working one.
std::string DataDirectoryPattern(const std::string& cms_directory, const std::string& pattern);

// The lines of TAPEIT.BAT for the work files present now. The batch runs in the
// working directory and names every file from there ("DEL DATA\*.TXT" for the
// export texts), so it deletes in the directory the program entered at start.
// While another program's logging pass runs there (it holds VAULTIX.LCK), that
// pass's work files are left to it.
std::vector<std::string> CleanupBatchLines(bool another_pass_runs = false);

[[noreturn]] void ExitCleanup();

}  // namespace shell
