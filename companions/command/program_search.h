// Finding the program a command word names: in the current directory, then along
// the DOS PATH, trying .COM, .EXE and .BAT in that order when no extension is given.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace command {

struct FoundProgram {
  std::string dos_path;
  bool batch = false;
};

std::optional<FoundProgram> FindProgram(std::string_view word);

}  // namespace command
