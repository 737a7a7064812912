#include "browse/line_index.h"

#include "machine/console/session.h"

namespace browse {

namespace {

void StopOn(machine::dos::Error error) {
  if (error != machine::dos::Error::None) machine::RuntimeError(machine::dos::Number(error));
}

void Compact(LineIndex& index) {
  for (std::size_t k = 0; k < kLineIndexEntries / 2; ++k) index.positions[k] = index.positions[2 * k];
  index.step *= 2;
  index.entries = kLineIndexEntries / 2;
}

}  // namespace

uint32_t TextFilePos(machine::dos::TextFile& file) {
  const machine::dos::Outcome<uint32_t> position = file.Position();
  StopOn(position.error);
  return position.value;
}

void TextFileSeek(machine::dos::TextFile& file, uint32_t offset) { StopOn(file.SeekTo(offset)); }

void BuildLineIndex(machine::dos::TextFile& file, LineIndex& index) {
  index = LineIndex{};
  TextFileSeek(file, 0);
  while (!file.Eof()) {
    index.positions[index.entries] = TextFilePos(file);
    for (uint32_t n = 0; n < index.step && !file.Eof(); ++n) {
      StopOn(file.SkipLine());
      ++index.total;
    }
    if (++index.entries == kLineIndexEntries) Compact(index);
  }
}

void SeekLine(machine::dos::TextFile& file, const LineIndex& index, int32_t line) {
  const auto wanted = static_cast<uint32_t>(line);
  TextFileSeek(file, index.positions[wanted / index.step]);
  // The skip is counted in 32 bits, so files past half a million lines page right.
  for (uint32_t skip = wanted % index.step; skip > 0; --skip) StopOn(file.SkipLine());
}

}  // namespace browse
