// The sort's table of names: one 15-byte entry per data record (its name as length
// byte and 12 characters, and its record number), in blocks of 1000 entries reached
// through 26 block pointers, sorted by a Shell sort of repeated passes per gap, and
// the duplicate rule that marks all but one record of each name for removal.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace catalog {

constexpr uint32_t kSortBlockEntries = 1000;
constexpr uint32_t kSortBlockCount = 26;
constexpr uint32_t kSortCapacity = kSortBlockEntries * kSortBlockCount - 1;  // 25,999

struct SortEntry {
  std::array<uint8_t, 13> name{};  // length byte and 12 characters, zero past the length
  uint16_t record = 0;
};

void SetEntryName(SortEntry& entry, std::string_view name);  // cut to 12 characters
std::string EntryName(const SortEntry& entry);
// Character by character as unsigned bytes; a prefix comes first.
int CompareNames(const SortEntry& a, const SortEntry& b);

class SortTable {
 public:
  // Allocates blocks 0 to count div 1000, every name empty. count <= kSortCapacity.
  explicit SortTable(uint32_t count);
  uint32_t Count() const { return count_; }
  SortEntry& operator[](uint32_t i) { return (*blocks_[i / kSortBlockEntries])[i % kSortBlockEntries]; }
  const SortEntry& operator[](uint32_t i) const {
    return (*blocks_[i / kSortBlockEntries])[i % kSortBlockEntries];
  }

 private:
  using Block = std::array<SortEntry, kSortBlockEntries>;
  uint32_t count_;
  std::array<std::unique_ptr<Block>, kSortBlockCount> blocks_;
};

struct SortProgress {
  std::function<void(uint16_t pass, uint32_t gap)> pass_started;
  std::function<void(uint16_t swaps)> pass_ended;
};

// Halves the gap from the count, repeating each gap's pass until it exchanges
// nothing, down to gap 1. False when the gap is 0 at once (0 or 1 entry): nothing
// to sort, the table untouched.
bool ShellSort(SortTable& table, const SortProgress& progress = {});

// For each pair of equal neighbours k, k + 1 in order: k + 1 is marked when the
// record of k has a description, else k is marked. Marks take part in the later
// comparisons.
void MarkDuplicates(SortTable& table, const std::function<bool(uint16_t record)>& has_description);

bool IsDropped(const SortEntry& entry);  // marked or empty

}  // namespace catalog
