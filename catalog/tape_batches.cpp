#include "catalog/tape_batches.h"

#include "catalog/record_file.h"
#include "machine/dos/names.h"
#include "machine/dos/text_file.h"

namespace catalog {
namespace dos = machine::dos;

namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// A character of a DOS path: a name character, a separator, the dot, the drive's
// colon, and in the last name the wildcards.
bool TakesPathCharacter(std::string_view path, std::size_t at, bool last_name) {
  const char c = path[at];
  if (dos::IsFileNameChar(static_cast<uint8_t>(c)) || IsSeparator(c) || c == '.') return true;
  if (c == ':') return at == 1;
  return last_name && (c == '*' || c == '?');
}

}  // namespace

std::optional<std::string> BatchLineNaming(std::string_view command, std::string_view path) {
  const std::size_t last_separator = path.find_last_of("\\/:");
  const std::size_t last_name = last_separator == std::string_view::npos ? 0 : last_separator + 1;
  std::string line = std::string(command) + " ";
  for (std::size_t at = 0; at < path.size(); ++at) {
    if (!TakesPathCharacter(path, at, at >= last_name)) return std::nullopt;
    if (path[at] == '%') line.push_back('%');
    line.push_back(path[at]);
  }
  if (line.size() > kLongestBatchLine) return std::nullopt;
  return line;
}

BatchLines WholeTapeSearchBatch() {
  return {"@ECHO OFF",
          "CLS",
          "ECHO Waiting for Drive...",
          "kelbobl.COM",
          "TAPE.EXE search *.* /s /p >> TAPETMP.111",
          "CLS",
          "kelboubl.COM"};
}

BatchLines PerVolumeListingBatch(uint16_t volume_count) {
  BatchLines lines;
  for (uint32_t v = 1; v <= volume_count; ++v) {
    lines.insert(lines.end(),
                 {"@ECHO OFF", "CLS", "ECHO Getting information...", "kelbobl.COM",
                  "TAPE.EXE search \\*.* /p /v=" + std::to_string(v) + " /l=\"\" > TAPETMP.111",
                  "COPY TAPEDIR.TXT+TAPETMP.111 TAPEDIR.TXT", "CLS", "kelboubl.COM"});
  }
  lines.insert(lines.end(), {"@Echo Off", "DEL TAPETMP.111"});
  return lines;
}

BatchLines ListingRemovalBatch() { return {"@Echo Off", "prompt $e]0m", "del TAPEDIR.TXT"}; }

BatchLines SelfRemovingListingBatch() { return {"@Echo off", "DEL TAPEDIR.TXT", "DEL TAPE1.BAT"}; }

dos::Error CreateBatch(std::string_view path, const BatchLines& lines) {
  dos::TextFile batch;
  const dos::Error created = batch.Create(path);
  if (created != dos::Error::None) return created;
  for (const std::string& line : lines) {
    const dos::Error written = batch.WriteLine(line);
    if (written != dos::Error::None) FileFailure(written);
  }
  const dos::Error closed = batch.Close();
  if (closed != dos::Error::None) FileFailure(closed);
  return dos::Error::None;
}

void WriteBatch(std::string_view path, const BatchLines& lines) {
  const dos::Error created = CreateBatch(path, lines);
  if (created != dos::Error::None) FileFailure(created);
}

}  // namespace catalog
