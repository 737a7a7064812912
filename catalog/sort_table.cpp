#include "catalog/sort_table.h"

#include <algorithm>
#include <utility>

#include "catalog/records.h"

namespace catalog {

void SetEntryName(SortEntry& entry, std::string_view name) {
  const std::size_t length = std::min(name.size(), kNameRoom);
  entry.name[0] = static_cast<uint8_t>(length);
  std::copy_n(name.begin(), length, entry.name.begin() + 1);
}

std::string EntryName(const SortEntry& entry) {
  return std::string(entry.name.begin() + 1, entry.name.begin() + 1 + entry.name[0]);
}

int CompareNames(const SortEntry& a, const SortEntry& b) {
  const uint8_t common = std::min(a.name[0], b.name[0]);
  for (std::size_t i = 1; i <= common; ++i) {
    if (a.name[i] != b.name[i]) return a.name[i] < b.name[i] ? -1 : 1;
  }
  if (a.name[0] == b.name[0]) return 0;
  return a.name[0] < b.name[0] ? -1 : 1;
}

SortTable::SortTable(uint32_t count) : count_(count) {
  for (uint32_t block = 0; block <= count / kSortBlockEntries; ++block) {
    blocks_[block] = std::make_unique<Block>();
  }
}

namespace {

uint16_t RunPass(SortTable& table, uint32_t gap) {
  uint16_t swaps = 0;
  for (uint32_t k = 0; k + gap < table.Count(); ++k) {
    if (CompareNames(table[k], table[k + gap]) > 0) {
      std::swap(table[k], table[k + gap]);
      ++swaps;
    }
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
