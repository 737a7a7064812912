#include "companions/command/copy_text.h"

#include <algorithm>

namespace command {

namespace dos = machine::dos;

std::span<const uint8_t> TextPart(std::span<const uint8_t> data) {
  const auto end = std::find(data.begin(), data.end(), kEndOfFile);
  return data.first(static_cast<std::size_t>(end - data.begin()));
}

namespace {

CopyResult WriteAll(dos::Handle to, std::span<const uint8_t> data) {
  if (data.empty()) return CopyResult::kDone;
  const auto written = dos::Write(to, data);
  return written.ok() && written.value == data.size() ? CopyResult::kDone : CopyResult::kWriteFailed;
}

}  // namespace

CopyResult CopyBlocks(dos::Handle from, dos::Handle to, bool text_mode, std::span<uint8_t> block) {
  for (;;) {
    const auto got = dos::Read(from, block);
    if (!got.ok()) return CopyResult::kReadFailed;
    if (got.value == 0) return CopyResult::kDone;
    const std::span<const uint8_t> data = std::span<const uint8_t>(block).first(got.value);
    const std::span<const uint8_t> part = text_mode ? TextPart(data) : data;
    if (WriteAll(to, part) != CopyResult::kDone) return CopyResult::kWriteFailed;
    if (part.size() < data.size()) return CopyResult::kDone;
  }
}

CopyResult FinishDestination(dos::Handle to, bool text_mode) {
  if (!text_mode) return CopyResult::kDone;
  const uint8_t end_of_file = kEndOfFile;
  return WriteAll(to, std::span<const uint8_t>(&end_of_file, 1));
}

dos::Outcome<uint32_t> TextLength(dos::Handle file, std::span<uint8_t> block) {
  const auto start = dos::Seek(file, 0, dos::Origin::kStart);
  if (!start.ok()) return start.error;
  uint32_t length = 0;
  for (;;) {
    const auto got = dos::Read(file, block);
    if (!got.ok()) return got.error;
    if (got.value == 0) return length;
    const auto part = TextPart(std::span<const uint8_t>(block).first(got.value));
    length += static_cast<uint32_t>(part.size());
    if (part.size() < got.value) return length;
  }
}

}  // namespace command
