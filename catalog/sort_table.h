// The sort's table of names: one entry per data record (its name, at most 12
// characters, and its record number), sorted by name in one pass per character
// position, and the duplicate rule that marks all but one record of each name for
// removal.
//
// An entry holds its name as two numbers that order as the names do, so that a
// comparison is two number comparisons and an exchange moves 16 aligned bytes: `head`
// is characters 1-8 big-endian; `tail` holds characters 9-12 big-endian in its top
// 32 bits, the length in bits 24-31 and the record number in the low 24 bits, which
// take no part in the order. Characters past the length are zero, so a name that is
// a prefix of another comes first.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace catalog {

// The most names a sorted catalog holds. The table itself may hold more entries (a
// catalog with a tape logged twice), as many as a record number reaches.
constexpr uint32_t kSortCapacity = 25999;
constexpr uint32_t kMostSortEntries = 0xFFFFFF;

struct SortEntry {
  uint64_t head = 0;
  uint64_t tail = 0;
};

void SetEntryName(SortEntry& entry, std::string_view name);  // cut to 12 characters
void SetEntryRecord(SortEntry& entry, uint32_t record);  // below kMostSortEntries
std::string EntryName(const SortEntry& entry);
uint32_t EntryRecord(const SortEntry& entry);
// Character by character as unsigned bytes; a prefix comes first.
int CompareNames(const SortEntry& a, const SortEntry& b);

class SortTable {
 public:
  explicit SortTable(uint32_t count) : entries_(count) {}  // every name empty
  uint32_t Count() const { return static_cast<uint32_t>(entries_.size()); }
  SortEntry& operator[](uint32_t i) { return entries_[i]; }
  const SortEntry& operator[](uint32_t i) const { return entries_[i]; }
  std::vector<SortEntry>& Entries() { return entries_; }

 private:
  std::vector<SortEntry> entries_;
};

struct SortProgress {
  std::function<void(uint16_t pass, uint32_t position)> pass_started;
  std::function<void(uint32_t moves)> pass_ended;
};

// Sorts by name, equal names kept in the order they had (the table is filled in
// record order, so they end in record order). Each pass puts the entries in the order
// of one position of the names, equal ones as they were, from the last position to
// the first: 13 (the length, which puts a prefix first), 12 (the twelfth character)
// down to 1. A position where every name holds the same byte is passed over. A pass's
// moves are the entries it gave another place. False for 0 or 1 entry, after pass 1
// at position 0: nothing to sort, the table untouched.
bool SortByName(SortTable& table, const SortProgress& progress = {});

// For each run of equal names in a sorted table, all but one entry are marked: the
// one kept is the first of the run whose record has a description, or the run's last
// when none has one, the run taken in the order of its record numbers (the order the
// records were logged in). So the choice never hangs on the order in which a sort
// left equal names, and a tape logged again changes nothing.
void MarkDuplicates(SortTable& table, const std::function<bool(uint32_t record)>& has_description);

bool IsDropped(const SortEntry& entry);  // marked or empty

// The names of the sorted table once rid of its duplicates: the distinct names of
// the entries that are not dropped.
uint32_t DistinctNames(const SortTable& table);

}  // namespace catalog
