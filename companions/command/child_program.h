// Running a host executable as a DOS program: in the current DOS directory, with
// the DOS environment, standard input and output as redirected.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace command {

// The exit code, or no value when the program could not be started.
std::optional<int> RunChildProgram(std::string_view dos_program, const std::vector<std::string>& arguments,
                                   int input, int output);

}  // namespace command
