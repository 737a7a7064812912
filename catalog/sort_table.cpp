#include "catalog/sort_table.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <functional>
#include <optional>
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

// The order of names is the order of a 13-byte number: characters 1-8 (head),
// characters 9-12 and the length (the top five bytes of tail). Key byte 1 is the
// first character, 12 the last, 13 the length.
constexpr int kKeyBytes = 13;

unsigned KeyByte(const SortEntry& entry, int byte) {
  if (byte <= 8) return static_cast<unsigned>(entry.head >> (8 * (8 - byte))) & 0xFF;
  return static_cast<unsigned>(entry.tail >> (kLengthShift + 8 * (kKeyBytes - byte))) & 0xFF;
}

using Counts = std::array<uint32_t, 256>;

// How many entries hold each value of each key byte, all counted in one walk.
std::array<Counts, kKeyBytes + 1> CountKeyBytes(const std::vector<SortEntry>& entries) {
  std::array<Counts, kKeyBytes + 1> counts{};
  for (const SortEntry& entry : entries) {
    for (int byte = 1; byte <= kKeyBytes; ++byte) ++counts[byte][KeyByte(entry, byte)];
  }
  return counts;
}

// One pass: the entries in the order of one key byte, equal bytes in the order they
// had, written to `to`; returns how many entries changed place.
uint32_t OrderByByte(const std::vector<SortEntry>& from, int byte, Counts counts, std::vector<SortEntry>& to) {
  uint32_t next = 0;
  for (uint32_t& count : counts) next += std::exchange(count, next);  // each value's first place
  uint32_t moves = 0;
  for (uint32_t k = 0; k < from.size(); ++k) {
    const uint32_t place = counts[KeyByte(from[k], byte)]++;
    to[place] = from[k];
    moves += place != k;
  }
  return moves;
}

}  // namespace

// A stable sort of one key byte at a time from the last to the first (a least
// significant digit radix sort): it makes no comparison whose outcome the processor
// must guess, and a byte that all names share (".DAT", the length) costs no pass.
bool SortByName(SortTable& table, const SortProgress& progress) {
  if (table.Count() < 2) {
    if (progress.pass_started) progress.pass_started(1, 0);
    return false;
  }
  std::vector<SortEntry>& entries = table.Entries();
  const std::array<Counts, kKeyBytes + 1> counts = CountKeyBytes(entries);
  std::vector<SortEntry> ordered(entries.size());
  uint16_t pass = 1;
  for (int byte = kKeyBytes; byte >= 1; --byte) {
    if (std::find(counts[byte].begin(), counts[byte].end(), table.Count()) != counts[byte].end()) continue;
    if (progress.pass_started) progress.pass_started(pass++, static_cast<uint32_t>(byte));
    const uint32_t moves = OrderByByte(entries, byte, counts[byte], ordered);
    entries.swap(ordered);
    if (progress.pass_ended) progress.pass_ended(moves);
  }
  return true;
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
  uint32_t names = 0;
  for (uint32_t k = 0; k < table.Count(); ++k) {
    if (k > 0 && SameName(table[k - 1], table[k])) continue;
    if (!IsDropped(table[k])) ++names;
  }
  return names;
}

}  // namespace catalog
