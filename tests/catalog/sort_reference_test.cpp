// Sort Directory gives, byte for byte, the catalog that the exchange sort it replaced
// gave: that sort is kept here as the reference. Gap halved from the count, each
// gap's pass repeated until it exchanges nothing, entries k and k + gap exchanged
// when the first name is greater; then the same duplicate rule and the records
// written in the order of the names. Which of equal names it left first plays no
// part in what is written, so a stable sort must agree with it on every catalog.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "catalog/commands.h"
#include "catalog/current_catalog.h"
#include "catalog/records.h"
#include "catalog/sort_table.h"
#include "tests/catalog/catalog_fixture.h"
#include "tests/support/dos_sandbox.h"

namespace catalog {
namespace {

std::span<const uint8_t> RecordAt(const std::string& bytes, uint32_t k) {
  return {reinterpret_cast<const uint8_t*>(bytes.data()) + std::size_t{k} * kCatalogRecordSize,
          kCatalogRecordSize};
}

void ExchangeSort(SortTable& table) {
  uint32_t gap = table.Count();
  for (;;) {
    gap /= 2;
    if (gap == 0) return;
    uint32_t swaps = 0;
    do {
      swaps = 0;
      for (uint32_t k = 0; k + gap < table.Count(); ++k) {
        if (CompareNames(table[k], table[k + gap]) <= 0) continue;
        std::swap(table[k], table[k + gap]);
        ++swaps;
      }
    } while (swaps != 0);
    if (gap == 1) return;
  }
}

// What the exchange sort made of a data file's bytes (whole records only).
std::string ReferenceSort(const std::string& bytes) {
  const auto count = static_cast<uint32_t>(bytes.size() / kCatalogRecordSize);
  if (count < 2) return bytes;
  SortTable table(count);
  for (uint32_t k = 0; k < count; ++k) {
    SetEntryName(table[k], TextIn(RecordAt(bytes, k).subspan(kNameOffset), kNameRoom));
    SetEntryRecord(table[k], k);
  }
  ExchangeSort(table);
  MarkDuplicates(table, [&bytes](uint32_t record) {
    return !TextIn(RecordAt(bytes, record).subspan(kDescriptionOffset), kDescriptionRoom).empty();
  });
  std::string sorted;
  for (uint32_t k = 0; k < count; ++k) {
    if (IsDropped(table[k])) continue;
    sorted.append(bytes, std::size_t{EntryRecord(table[k])} * kCatalogRecordSize, kCatalogRecordSize);
  }
  return sorted;
}

uint32_t NextRandom(uint32_t& seed) {
  seed = seed * 1664525u + 1013904223u;
  return seed >> 8;
}

// Names that meet every edge of the comparison: lengths 0 to 12 and a length byte
// past the room, a difference in the ninth to twelfth character only, a trailing
// blank, bytes past 127 and below 32, the removal mark and a name like it.
std::string AwkwardName(uint32_t pick) {
  static const std::vector<std::string> names = {
      "",           "A",           "A ",          "A.B",          "ABCDEFGH.TXT", "ABCDEFGH.TXU",
      "ABCDEFGHIJK", "ABCDEFGHIJKL", "\x80\xFF.X",  std::string("Z\0Y", 3), "DELETEDFILE", "DELETEDFILE ",
      "README.TXT ", "readme.txt",  "~~~~~~~~.~~~"};
  return names[pick % names.size()];
}

struct CatalogCase {
  const char* what;
  uint32_t count;
  std::function<std::string(uint32_t k, uint32_t& seed)> name;
};

std::string MakeCatalog(const CatalogCase& c, uint32_t seed) {
  std::string bytes;
  for (uint32_t k = 0; k < c.count; ++k) {
    const std::string name = c.name(k, seed);
    const uint32_t coin = NextRandom(seed);
    const std::string description = coin % 3 == 0 ? "described " + std::to_string(k) : "";
    std::string record = fixture::Record(name.substr(0, kNameRoom), static_cast<int32_t>(coin),
                                         description, static_cast<int16_t>(coin % 7), static_cast<char>(coin >> 16));
    if (name.size() > kNameRoom) record[0] = static_cast<char>(name.size());  // read as the full room
    bytes += record;
  }
  return bytes;
}

std::string Numbered(uint32_t n) {
  const std::string digits = std::to_string(n);
  return std::string(8 - std::min<std::size_t>(8, digits.size()), '0') + digits + ".DAT ";
}

TEST(SortAgainstTheExchangeSort, EveryCatalogIsWrittenAsTheExchangeSortWroteIt) {
  const CatalogCase cases[] = {
      {"random", kSortCapacity, [](uint32_t, uint32_t& seed) { return Numbered(NextRandom(seed) % 40000); }},
      {"reversed", kSortCapacity, [](uint32_t k, uint32_t&) { return Numbered(kSortCapacity - k); }},
      {"sorted", kSortCapacity, [](uint32_t k, uint32_t&) { return Numbered(k); }},
      {"mostly duplicates", kSortCapacity, [](uint32_t k, uint32_t&) { return Numbered((k * 7u) % 50u); }},
      {"a tape logged twice", 2 * 12000, [](uint32_t k, uint32_t&) { return Numbered((k % 12000) * 3); }},
      {"awkward names", 3000, [](uint32_t, uint32_t& seed) { return AwkwardName(NextRandom(seed)); }},
      {"awkward names, long length byte", 500,
       [](uint32_t k, uint32_t& seed) { return k % 5 ? AwkwardName(NextRandom(seed)) : "LONGER.THAN.TWELVE"; }},
      {"two records", 2, [](uint32_t k, uint32_t&) { return k ? "A.A" : "B.B"; }},
  };
  for (const CatalogCase& c : cases) {
    for (const uint32_t seed : {1u, 2u}) {
      SCOPED_TRACE(std::string(c.what) + ", seed " + std::to_string(seed));
      test_support::DosSandbox sandbox;
      CommandLineParameter.clear();
      CurrentDataName = "DATA\\CAT";
      const std::string data = MakeCatalog(c, seed);
      const std::string index = fixture::Title("T1") + fixture::Title("T2");
      sandbox.WriteFile("DATA/CAT.DTA", data);
      sandbox.WriteFile("DATA/CAT.IND", index);
      SortCatalog();
      const std::string sorted = sandbox.ReadFile("DATA/CAT.DTA");
      EXPECT_TRUE(sorted == ReferenceSort(data)) << sorted.size() / kCatalogRecordSize << " records written";
      EXPECT_EQ(sandbox.ReadFile("DATA/CAT.IND"), index);
    }
  }
}

}  // namespace
}  // namespace catalog
