// The end of an interactive run: the work files deleted through TAPEIT.BAT, a
// notice about exported DBF files, exit code 0.
#pragma once

#include <string>
#include <vector>

namespace shell {

// "path\DATA\pattern" below the tape software directory, joined without doubling a
// backslash; with no directory configured, the DATA directory of the working one.
std::string DataDirectoryPattern(const std::string& cms_directory, const std::string& pattern);

// The lines of TAPEIT.BAT for the work files present now.
std::vector<std::string> CleanupBatchLines(const std::string& cms_directory);

[[noreturn]] void ExitCleanup();

}  // namespace shell
