#include "catalog/sort_table.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <functional>
#include <optional>
#include <unordered_set>
#include <utility>

#include "catalog/records.h"

namespace catalog {
namespace {

constexpr uint64_t kRecordBits = 0xFFFFFF;
constexpr int kLengthShift = 24;

std::size_t NameLength(const SortEntry& entry) { return entry.tail >> kLengthShift & 0xFF; }

// Eight characters of a zero-padded name as one big-endian number.
uint64_t BigEndian(const std::array<uint8_t, 16>& characters, std::size_t from) {
  uint64_t number = 0;
  std::memcpy(&number, characters.data() + from, sizeof number);
  if constexpr (std::endian::native == std::endian::little) number = __builtin_bswap64(number);
  return number;
}

// The first eight characters decide nearly every comparison; the rest of the
// name and its length, above the record number, decide the others.
bool Greater(const SortEntry& a, const SortEntry& b) {
  if (a.head != b.head) return a.head > b.head;
  return a.tail >> kLengthShift > b.tail >> kLengthShift;
}

const SortEntry& DeletedEntry() {
  static const SortEntry deleted = [] {
    SortEntry entry;
    SetEntryName(entry, kDeletedName);
    return entry;
  }();
  return deleted;
}

bool SameName(const SortEntry& a, const SortEntry& b) {
  return a.head == b.head && (a.tail & ~kRecordBits) == (b.tail & ~kRecordBits);
}

}  // namespace

void SetEntryName(SortEntry& entry, std::string_view name) {
  const std::size_t length = std::min(name.size(), kNameRoom);
  std::array<uint8_t, 16> characters{};  // 12 and zeros for reading 8 at a time
  std::memcpy(characters.data(), name.data(), length);
  entry.head = BigEndian(characters, 0);
  entry.tail = (BigEndian(characters, 8) & ~uint64_t{0xFFFFFFFF}) | uint64_t{length} << kLengthShift | (entry.tail & kRecordBits);
}

void SetEntryRecord(SortEntry& entry, uint32_t record) {
  entry.tail = (entry.tail & ~kRecordBits) | (record & kRecordBits);
}

std::string EntryName(const SortEntry& entry) {
  std::string name;
  for (int shift = 56; shift >= 0; shift -= 8) name += static_cast<char>(entry.head >> shift);
  for (int shift = 56; shift >= 32; shift -= 8) name += static_cast<char>(entry.tail >> shift);
  name.resize(NameLength(entry));
  return name;
}

uint32_t EntryRecord(const SortEntry& entry) { return static_cast<uint32_t>(entry.tail & kRecordBits); }

int CompareNames(const SortEntry& a, const SortEntry& b) {
  if (Greater(a, b)) return 1;
  return Greater(b, a) ? -1 : 0;
}

namespace {

// Entries k and k + gap for k from 0 up, walked by pointer.
uint32_t RunPass(SortEntry* entries, uint32_t count, uint32_t gap) {
  uint32_t swaps = 0;
  SortEntry* high = entries + gap;
  const uint32_t last = count - gap;  // the pass compares k < last
  for (uint32_t k = 0; k < last; ++k) {
    if (!Greater(entries[k], high[k])) continue;
    std::swap(entries[k], high[k]);
    ++swaps;
  }
  return swaps;
}

}  // namespace

bool ShellSort(SortTable& table, const SortProgress& progress) {
  uint16_t pass = 1;
  uint32_t gap = table.Count();
  SortEntry* entries = table.Count() > 0 ? &table[0] : nullptr;
  for (;;) {
    gap /= 2;
    uint32_t swaps = 0;
    do {
      if (progress.pass_started) progress.pass_started(pass, gap);
      ++pass;
      if (gap == 0) return false;
      swaps = RunPass(entries, table.Count(), gap);
      if (progress.pass_ended) progress.pass_ended(swaps);
    } while (swaps != 0);
    if (gap == 1) return true;
  }
}

namespace {

// The entry of the run [start, end) whose record is the first described, or else
// the last, by record number.
uint32_t SurvivorOfRun(const SortTable& table, uint32_t start, uint32_t end,
                       const std::function<bool(uint32_t record)>& has_description) {
  std::optional<uint32_t> first_described;
  uint32_t last = start;
  for (uint32_t k = start; k < end; ++k) {
    const uint32_t record = EntryRecord(table[k]);
    if (record > EntryRecord(table[last])) last = k;
    if (has_description(record) && (!first_described || record < EntryRecord(table[*first_described]))) {
      first_described = k;
    }
  }
  return first_described.value_or(last);
}

}  // namespace

void MarkDuplicates(SortTable& table, const std::function<bool(uint32_t record)>& has_description) {
  uint32_t start = 0;
  while (start < table.Count()) {
    uint32_t end = start + 1;
    while (end < table.Count() && SameName(table[start], table[end])) ++end;
    const uint32_t kept = SurvivorOfRun(table, start, end, has_description);
    for (uint32_t k = start; k < end; ++k) {
      if (k != kept) SetEntryName(table[k], kDeletedName);
    }
    start = end;
  }
}

bool IsDropped(const SortEntry& entry) {
  return NameLength(entry) == 0 || SameName(entry, DeletedEntry());
}

uint32_t DistinctNames(const SortTable& table) {
  struct NameHash {
    std::size_t operator()(const SortEntry& e) const {
      return std::hash<uint64_t>()(e.head * 0x9E3779B97F4A7C15u ^ (e.tail & ~kRecordBits));
    }
  };
  struct SameNameAs {
    bool operator()(const SortEntry& a, const SortEntry& b) const { return SameName(a, b); }
  };
  std::unordered_set<SortEntry, NameHash, SameNameAs> names;
  names.reserve(table.Count());
  for (uint32_t k = 0; k < table.Count(); ++k) {
    if (!IsDropped(table[k])) names.insert(table[k]);
  }
  return static_cast<uint32_t>(names.size());
}

}  // namespace catalog
