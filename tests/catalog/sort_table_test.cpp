#include "catalog/sort_table.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <set>
#include <string>
#include <vector>

#include "catalog/records.h"

namespace catalog {
namespace {

SortTable TableOf(const std::vector<std::string>& names) {
  SortTable table(static_cast<uint32_t>(names.size()));
  for (uint32_t k = 0; k < names.size(); ++k) {
    SetEntryName(table[k], names[k]);
    SetEntryRecord(table[k], k);
  }
  return table;
}

std::vector<std::string> NamesOf(const SortTable& table) {
  std::vector<std::string> names;
  for (uint32_t k = 0; k < table.Count(); ++k) names.push_back(EntryName(table[k]));
  return names;
}

struct Figures {
  std::vector<std::pair<uint16_t, uint32_t>> passes;  // pass number, gap
  std::vector<uint32_t> swaps;
};

Figures SortRecording(SortTable& table, bool& sorted) {
  Figures figures;
  SortProgress progress;
  progress.pass_started = [&](uint16_t pass, uint32_t gap) { figures.passes.emplace_back(pass, gap); };
  progress.pass_ended = [&](uint32_t swaps) { figures.swaps.push_back(swaps); };
  sorted = SortByName(table, progress);
  return figures;
}

TEST(SortNames, ComparisonIsUnsignedWithPrefixFirst) {
  struct Case {
    std::string a, b;
    int expected;
  };
  const Case cases[] = {
      {"A.B", "A.B", 0},       {"A.B", "A.B ", -1},   {"B", "A.Z", 1},
      {"\x80", "z", 1},        {"", "A", -1},         {"DELETEDFILE", "DELETEDFILE", 0},
      {"A", std::string("A\0", 2), -1},  // a prefix first even before a zero byte
      {std::string("A\0B", 3), "A\x01", -1},
      {"ABCDEFGHA.XY", "ABCDEFGHB.XY", -1},  // differences past the eighth character
      {"ABCDEFGHIJKL", "ABCDEFGHIJK", 1},    {"ABCDEFGHIJKL", "ABCDEFGHIJK\xFF", -1},
  };
  for (const Case& c : cases) {
    SortEntry a, b;
    SetEntryName(a, "LONGER12.NAM");  // what a name leaves behind plays no part
    SetEntryName(a, c.a);
    SetEntryName(b, c.b);
    SetEntryRecord(a, 0xFFFF);  // nor does the record number
    SetEntryRecord(b, 0);
    EXPECT_EQ(CompareNames(a, b), c.expected) << c.a << " / " << c.b;
    EXPECT_EQ(CompareNames(b, a), -c.expected) << c.b << " / " << c.a;
  }
}

TEST(SortNames, ZeroOrOneEntryShowsPassOneWithGapZeroAndChangesNothing) {
  for (const std::vector<std::string>& names :
       {std::vector<std::string>{}, std::vector<std::string>{"DELETEDFILE"}}) {
    SortTable table = TableOf(names);
    bool sorted = true;
    const Figures figures = SortRecording(table, sorted);
    EXPECT_FALSE(sorted);
    ASSERT_EQ(figures.passes.size(), 1u);
    EXPECT_EQ(figures.passes[0], (std::pair<uint16_t, uint32_t>{1, 0}));
    EXPECT_TRUE(figures.swaps.empty());
    EXPECT_EQ(NamesOf(table), names);
  }
}

// A pass per position where the names differ, from the length down to the first
// character; its moves are the entries it gave another place.
TEST(SortNames, OnePassPerPositionWhereTheNamesDiffer) {
  SortTable table = TableOf({"D ", "C ", "B ", "AA ", "A "});
  bool sorted = false;
  const Figures figures = SortRecording(table, sorted);
  EXPECT_TRUE(sorted);
  // The length puts AA last. The third and second positions differ (AA's blank after
  // the others' padding, its A after their blanks) but AA is already last. The first
  // letter then moves all but B.
  const std::vector<std::pair<uint16_t, uint32_t>> passes = {{1, 13}, {2, 3}, {3, 2}, {4, 1}};
  EXPECT_EQ(figures.passes, passes);
  EXPECT_EQ(figures.swaps, (std::vector<uint32_t>{2, 0, 0, 4}));
  EXPECT_EQ(NamesOf(table), (std::vector<std::string>{"A ", "AA ", "B ", "C ", "D "}));
}

TEST(SortNames, SortedInputMovesNothing) {
  std::vector<std::string> names;
  for (char c = 'A'; c <= 'K'; ++c) names.push_back(std::string(1, c) + ".X ");
  SortTable table = TableOf(names);
  bool sorted = false;
  const Figures figures = SortRecording(table, sorted);
  const std::vector<std::pair<uint16_t, uint32_t>> passes = {{1, 1}};  // only the first letters differ
  EXPECT_EQ(figures.passes, passes);
  EXPECT_EQ(figures.swaps, (std::vector<uint32_t>{0}));
  EXPECT_EQ(NamesOf(table), names);
}

// The sort is stable: equal names stay in the order of their records.
TEST(SortNames, EqualNamesStayInRecordOrder) {
  SortTable table = TableOf({"B", "A", "B", "A ", "A", "B", "A"});
  SortByName(table);
  std::vector<uint32_t> records;
  for (uint32_t k = 0; k < table.Count(); ++k) records.push_back(EntryRecord(table[k]));
  EXPECT_EQ(records, (std::vector<uint32_t>{1, 4, 6, 3, 0, 2, 5}));
  EXPECT_EQ(NamesOf(table), (std::vector<std::string>{"A", "A", "A", "A ", "B", "B", "B"}));
}

TEST(SortNames, LargeShuffledTableComesOutOrdered) {
  std::vector<std::string> names;
  uint32_t seed = 7;
  for (uint32_t k = 0; k < kSortCapacity; ++k) {
    seed = seed * 1103515245u + 12345u;
    names.push_back(std::to_string(seed % 5000) + ".DAT ");
  }
  SortTable table = TableOf(names);
  SortByName(table);
  const std::vector<std::string> out = NamesOf(table);
  EXPECT_TRUE(std::is_sorted(out.begin(), out.end()));
  std::multiset<uint32_t> records;
  for (uint32_t k = 0; k < table.Count(); ++k) records.insert(EntryRecord(table[k]));
  EXPECT_EQ(records.size(), kSortCapacity);
  EXPECT_EQ(*records.rbegin(), kSortCapacity - 1);
  EXPECT_EQ(std::set<uint32_t>(records.begin(), records.end()).size(), kSortCapacity);
}

// Of each run of equal names one record stays: the first described, else the last.
TEST(DuplicateRule, OneSurvivorOfEachRun) {
  struct Case {
    const char* what;
    std::vector<std::string> names;     // already in order
    std::set<uint32_t> described;       // records with a description
    std::vector<std::string> expected;  // names after marking
  };
  const std::string D(kDeletedName);
  const Case cases[] = {
      {"two, no description: the second survives", {"A ", "A "}, {}, {D, "A "}},
      {"two, first described: the first survives", {"A ", "A "}, {0}, {"A ", D}},
      {"two, second described only: still the second", {"A ", "A "}, {1}, {D, "A "}},
      {"three, first described: the first alone", {"A ", "A ", "A "}, {0}, {"A ", D, D}},
      {"three, none described: the last survives", {"A ", "A ", "A "}, {}, {D, D, "A "}},
      {"three, middle described", {"A ", "A ", "A "}, {1}, {D, "A ", D}},
      {"three, last described", {"A ", "A ", "A "}, {2}, {D, D, "A "}},
      {"four, second and third described: the second", {"A ", "A ", "A ", "A "}, {1, 2}, {D, "A ", D, D}},
      {"four, all described: the first", {"A ", "A ", "A ", "A "}, {0, 1, 2, 3}, {"A ", D, D, D}},
      {"runs side by side, each its own", {"A ", "A ", "A ", "B ", "B ", "B ", "C "}, {1, 3},
       {D, "A ", D, "B ", D, D, "C "}},
      {"trailing blank makes a different name", {"A", "A "}, {}, {"A", "A "}},
      {"distinct names untouched", {"A ", "B ", "C "}, {}, {"A ", "B ", "C "}},
  };
  for (const Case& c : cases) {
    SortTable table = TableOf(c.names);
    MarkDuplicates(table, [&](uint32_t record) { return c.described.count(record) > 0; });
    EXPECT_EQ(NamesOf(table), c.expected) << c.what;
  }
}

// The passes may leave equal names in any order: the run is taken in the order of
// its record numbers, the order the records were logged in.
TEST(DuplicateRule, TheSurvivorHangsOnRecordNumbersNotOnTheOrderLeft) {
  struct Case {
    const char* what;
    std::vector<uint32_t> records;  // of the run, in the order the passes left it
    std::set<uint32_t> described;
    uint32_t kept;
  };
  const Case cases[] = {
      {"none described: the last logged", {5, 2, 9, 1}, {}, 9},
      {"two described: the first logged of them", {5, 2, 9, 1}, {9, 5}, 5},
      {"one described", {5, 2, 9, 1}, {1}, 1},
  };
  for (const Case& c : cases) {
    SortTable table(static_cast<uint32_t>(c.records.size()));
    for (uint32_t k = 0; k < table.Count(); ++k) {
      SetEntryName(table[k], "SAME.TXT ");
      SetEntryRecord(table[k], c.records[k]);
    }
    MarkDuplicates(table, [&](uint32_t record) { return c.described.count(record) > 0; });
    std::vector<uint32_t> kept;
    for (uint32_t k = 0; k < table.Count(); ++k) {
      if (!IsDropped(table[k])) kept.push_back(EntryRecord(table[k]));
    }
    EXPECT_EQ(kept, std::vector<uint32_t>{c.kept}) << c.what;
  }
}

// What the limit counts: the names the sort leaves.
TEST(DuplicateRule, DistinctNamesLeaveOutRepeatsAndDroppedEntries) {
  const std::string D(kDeletedName);
  EXPECT_EQ(DistinctNames(TableOf({})), 0u);
  SortTable table = TableOf({"B ", "A ", "B ", "A", D, "", "A ", D, "", "C"});
  SortByName(table);
  EXPECT_EQ(DistinctNames(table), 4u);
}

// Record numbers past 16 bits, for a file that holds a tape logged twice.
TEST(DuplicateRule, RecordNumbersBeyond65535TakeNoPartInTheName) {
  SortEntry a, b;
  SetEntryName(a, "SAME.TXT ");
  SetEntryName(b, "SAME.TXT ");
  SetEntryRecord(a, 70000);
  SetEntryRecord(b, kMostSortEntries);
  EXPECT_EQ(EntryRecord(a), 70000u);
  EXPECT_EQ(EntryRecord(b), kMostSortEntries);
  EXPECT_EQ(CompareNames(a, b), 0);
  EXPECT_EQ(EntryName(b), "SAME.TXT ");
}

TEST(DuplicateRule, DroppedEntries) {
  SortEntry entry;
  EXPECT_TRUE(IsDropped(entry));
  SetEntryName(entry, kDeletedName);
  EXPECT_TRUE(IsDropped(entry));
  SetEntryName(entry, "DELETEDFILE ");
  EXPECT_FALSE(IsDropped(entry));
}

}  // namespace
}  // namespace catalog
