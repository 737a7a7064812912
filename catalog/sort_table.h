// The sort's table of names: one entry per data record (its name, at most 12
// characters, and its record number), sorted by a Shell sort of repeated passes per
// gap, and the duplicate rule that marks all but one record of each name for removal.
//
// An entry holds its name as two numbers that order as the names do, so that a
// comparison is two number comparisons and an exchange moves 16 aligned bytes: `head`
// is characters 1-8 big-endian; `tail` holds characters 9-12 big-endian in its top
// 32 bits, the length in bits 16-23 and the record number in the low 16 bits, which
// take no part in the order. Characters past the length are zero, so a name that is
// a prefix of another comes first.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace catalog {

constexpr uint32_t kSortCapacity = 25999;

struct SortEntry {
  uint64_t head = 0;
  uint64_t tail = 0;
};

void SetEntryName(SortEntry& entry, std::string_view name);  // cut to 12 characters
void SetEntryRecord(SortEntry& entry, uint16_t record);
std::string EntryName(const SortEntry& entry);
uint16_t EntryRecord(const SortEntry& entry);
// Character by character as unsigned bytes; a prefix comes first.
int CompareNames(const SortEntry& a, const SortEntry& b);

class SortTable {
 public:
  explicit SortTable(uint32_t count) : entries_(count) {}  // every name empty
  uint32_t Count() const { return static_cast<uint32_t>(entries_.size()); }
  SortEntry& operator[](uint32_t i) { return entries_[i]; }
  const SortEntry& operator[](uint32_t i) const { return entries_[i]; }

 private:
  std::vector<SortEntry> entries_;
};

struct SortProgress {
  std::function<void(uint16_t pass, uint32_t gap)> pass_started;
  std::function<void(uint16_t swaps)> pass_ended;
};

// Halves the gap from the count, repeating each gap's pass until it exchanges
// nothing, down to gap 1. A pass compares entries k and k + gap for k from 0 up and
// exchanges them when the first name is greater. False when the gap is 0 at once
// (0 or 1 entry): nothing to sort, the table untouched.
bool ShellSort(SortTable& table, const SortProgress& progress = {});

// For each pair of equal neighbours k, k + 1 in order: k + 1 is marked when the
// record of k has a description, else k is marked. Marks take part in the later
// comparisons.
void MarkDuplicates(SortTable& table, const std::function<bool(uint16_t record)>& has_description);

bool IsDropped(const SortEntry& entry);  // marked or empty

}  // namespace catalog
