// COMMAND.COM's parsing of one command line (the input, cut as the interpreter cuts
// a longer line).
#include <cstddef>
#include <cstdint>

#include "fuzz/command_line_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, std::size_t size) {
  std::string_view line = fuzz::AsText(bytes, size);
  fuzz::CheckCommandLine(line.substr(0, command::kMaxLineLength));
  return 0;
}
