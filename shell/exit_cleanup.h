// The end of an interactive run: the work files deleted through TAPEIT.BAT, a
// notice about exported DBF files, exit code 0.
#pragma once

#include <string>
#include <vector>

namespace shell {

// "path\DATA\pattern" below the tape software directory, joined without doubling a
// backslash; with no directory configured, the DATA directory of the working one.
std::string DataDirectoryPattern(const std::string& cms_directory, const std::string& pattern);

// TAPEIT.BAT for the work files present now: its lines, and the files that stay
// because no batch line can name them safely (the export texts, when the
// directory's name holds a character DOS refuses).
struct CleanupBatch {
  std::vector<std::string> lines;
  std::vector<std::string> kept;
};
CleanupBatch PlanCleanupBatch(const std::string& cms_directory);

// The notice on row 24 about files that stay.
std::string KeptFilesMessage(const std::vector<std::string>& kept);

[[noreturn]] void ExitCleanup();

}  // namespace shell
