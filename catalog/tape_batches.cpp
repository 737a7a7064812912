#include "catalog/tape_batches.h"

#include "catalog/record_file.h"
#include "machine/dos/text_file.h"

namespace catalog {
namespace dos = machine::dos;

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
