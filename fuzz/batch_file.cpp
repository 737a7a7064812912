// COMMAND.COM's reading of a batch file (the input) into lines, each then taken
// apart as the interpreter takes a batch line.
#include <cstddef>
#include <cstdint>
#include <span>

#include "companions/command/batch_file.h"
#include "fuzz/command_line_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, std::size_t size) {
  fuzz::FuzzDrive();
  const std::span<const uint8_t> data(bytes, size);
  const std::vector<std::string> lines = command::SplitBatchLines(data);
  for (const std::string& line : lines) {
    fuzz::Require(line.size() <= command::kMaxLineLength);
    fuzz::Require(line.find_first_of("\r\n\x1A") == std::string::npos);
  }
  fuzz::WriteHostFile("FUZZ.BAT", data);
  const auto read = command::ReadBatchLines("FUZZ.BAT");
  fuzz::Require(read.ok() && read.value == lines);
  for (const std::string& line : lines) fuzz::CheckCommandLine(line);
  return 0;
}
