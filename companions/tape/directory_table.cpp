#include "companions/tape/directory_table.h"

#include <cstring>
#include <functional>

namespace tape {
namespace {

constexpr uint32_t kFree = UINT32_MAX;
constexpr std::size_t kBlockBytes = 64 * 1024;
constexpr std::size_t kFirstSlots = 64;

std::size_t HashOf(std::string_view path) { return std::hash<std::string_view>{}(path); }

}  // namespace

// A path longer than a quarter block gets a block of its own, so that little of a
// block is left unused.
std::string_view DirectoryTable::Keep(std::string_view path) {
  if (path.empty()) return {};
  char* place = nullptr;
  if (path.size() > kBlockBytes / 4) {
    place = blocks_.emplace_back(std::make_unique_for_overwrite<char[]>(path.size())).get();
  } else {
    if (path.size() > block_left_) {
      block_ = blocks_.emplace_back(std::make_unique_for_overwrite<char[]>(kBlockBytes)).get();
      block_left_ = kBlockBytes;
    }
    place = block_ + (kBlockBytes - block_left_);
    block_left_ -= path.size();
  }
  std::memcpy(place, path.data(), path.size());
  return {place, path.size()};
}

// Twice the slots, the rows put in again; kept at most 3/4 full.
void DirectoryTable::Grow() {
  std::vector<uint32_t>(slots_.empty() ? kFirstSlots : 2 * slots_.size(), kFree).swap(slots_);
  const std::size_t mask = slots_.size() - 1;
  for (uint32_t number = 0; number < rows_.size(); ++number) {
    std::size_t slot = HashOf(rows_[number].path) & mask;
    while (slots_[slot] != kFree) slot = (slot + 1) & mask;
    slots_[slot] = number;
  }
}

uint32_t DirectoryTable::Number(std::string_view path) {
  if (4 * (rows_.size() + 1) > 3 * slots_.size()) Grow();
  const std::size_t mask = slots_.size() - 1;
  std::size_t slot = HashOf(path) & mask;
  for (; slots_[slot] != kFree; slot = (slot + 1) & mask) {
    if (rows_[slots_[slot]].path == path) return slots_[slot];
  }
  const auto number = static_cast<uint32_t>(rows_.size());
  rows_.push_back({Keep(path), 0, 0});
  slots_[slot] = number;
  return number;
}

}  // namespace tape
