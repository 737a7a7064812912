#include "companions/command/copy_text.h"

#include <algorithm>

namespace command {

std::span<const uint8_t> TextPart(std::span<const uint8_t> data) {
  const auto end = std::find(data.begin(), data.end(), kEndOfFile);
  return data.first(static_cast<std::size_t>(end - data.begin()));
}

void AppendSource(std::vector<uint8_t>& destination, std::span<const uint8_t> source, bool text_mode) {
  const auto part = text_mode ? TextPart(source) : source;
  destination.insert(destination.end(), part.begin(), part.end());
}

void FinishDestination(std::vector<uint8_t>& destination, bool text_mode) {
  if (text_mode) destination.push_back(kEndOfFile);
}

}  // namespace command
