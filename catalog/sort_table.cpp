#include "catalog/sort_table.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <utility>

#include "catalog/records.h"

namespace catalog {

void SetEntryName(SortEntry& entry, std::string_view name) {
  const std::size_t length = std::min(name.size(), kNameRoom);
  entry.name.fill(0);
  entry.name[0] = static_cast<uint8_t>(length);
  std::copy_n(name.begin(), length, entry.name.begin() + 1);
}

namespace {

// The characters from `at` as one big-endian number, so that comparing numbers
// compares the bytes in order as unsigned.
uint64_t Characters8(const SortEntry& entry, std::size_t at) {
  uint64_t word = 0;
  std::memcpy(&word, entry.name.data() + at, sizeof word);
  if constexpr (std::endian::native == std::endian::little) word = __builtin_bswap64(word);
  return word;
}

uint32_t Characters4(const SortEntry& entry, std::size_t at) {
  uint32_t word = 0;
  std::memcpy(&word, entry.name.data() + at, sizeof word);
  if constexpr (std::endian::native == std::endian::little) word = __builtin_bswap32(word);
  return word;
}

}  // namespace

std::string EntryName(const SortEntry& entry) {
  return std::string(entry.name.begin() + 1, entry.name.begin() + 1 + entry.name[0]);
}

// The characters past a name's length are zero, so the first difference in all 12
// is the first difference of the names, or the shorter name's end when it is the
// other's prefix, where the longer name holds a character above zero; with all 12
// equal, the shorter name is the prefix of the other and comes first.
int CompareNames(const SortEntry& a, const SortEntry& b) {
  const uint64_t a_head = Characters8(a, 1), b_head = Characters8(b, 1);
  if (a_head != b_head) return a_head < b_head ? -1 : 1;
  const uint32_t a_tail = Characters4(a, 9), b_tail = Characters4(b, 9);
  if (a_tail != b_tail) return a_tail < b_tail ? -1 : 1;
  if (a.name[0] == b.name[0]) return 0;
  return a.name[0] < b.name[0] ? -1 : 1;
}

SortTable::SortTable(uint32_t count) : count_(count) {
  for (uint32_t block = 0; block <= count / kSortBlockEntries; ++block) {
    blocks_[block] = std::make_unique<Block>();
  }
}

namespace {

// Entries k and k + gap for k from 0 up, in stretches where both lie in one block
// each, so that the entries are walked by pointer.
uint16_t RunPass(SortTable& table, uint32_t gap) {
  uint16_t swaps = 0;
  const uint32_t last = table.Count() - gap;  // the pass compares k < last
  for (uint32_t k = 0; k < last;) {
    const uint32_t stretch = std::min({kSortBlockEntries - k % kSortBlockEntries,
                                       kSortBlockEntries - (k + gap) % kSortBlockEntries, last - k});
    SortEntry* low = &table[k];
    SortEntry* high = &table[k + gap];
    for (uint32_t i = 0; i < stretch; ++i) {
      if (CompareNames(low[i], high[i]) > 0) {
        std::swap(low[i], high[i]);
        ++swaps;
      }
    }
    k += stretch;
  }
  return swaps;
}

}  // namespace

bool ShellSort(SortTable& table, const SortProgress& progress) {
  uint16_t pass = 1;
  uint32_t gap = table.Count();
  for (;;) {
    gap /= 2;
    uint16_t swaps = 0;
    do {
      if (progress.pass_started) progress.pass_started(pass, gap);
      ++pass;
      if (gap == 0) return false;
      swaps = RunPass(table, gap);
      if (progress.pass_ended) progress.pass_ended(swaps);
    } while (swaps != 0);
    if (gap == 1) return true;
  }
}

void MarkDuplicates(SortTable& table, const std::function<bool(uint16_t record)>& has_description) {
  for (uint32_t k = 0; k + 1 < table.Count(); ++k) {
    if (CompareNames(table[k], table[k + 1]) != 0) continue;
    if (has_description(table[k].record)) {
      SetEntryName(table[k + 1], kDeletedName);
    } else {
      SetEntryName(table[k], kDeletedName);
    }
  }
}

bool IsDropped(const SortEntry& entry) {
  return entry.name[0] == 0 || EntryName(entry) == kDeletedName;
}

}  // namespace catalog
