#include "companions/command/batch_file.h"

#include "companions/command/copy_text.h"
#include "companions/command/dos_paths.h"
#include "companions/command/line_parser.h"

namespace command {

std::vector<std::string> SplitBatchLines(std::span<const uint8_t> data) {
  const std::span<const uint8_t> text = TextPart(data);
  std::vector<std::string> lines;
  std::string line;
  bool open_line = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const uint8_t c = text[i];
    if (c == '\r' || c == '\n') {
      lines.push_back(std::move(line));
      line.clear();
      open_line = false;
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      continue;
    }
    if (line.size() < kMaxLineLength) line.push_back(static_cast<char>(c));
    open_line = true;
  }
  if (open_line) lines.push_back(std::move(line));
  return lines;
}

machine::dos::Outcome<std::vector<std::string>> ReadBatchLines(std::string_view dos_path) {
  const auto data = ReadWholeFile(dos_path);
  if (!data.ok()) return data.error;
  return SplitBatchLines(data.value);
}

}  // namespace command
