// Record files, listing lines and the index file's titles over a DOS sandbox.
#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

#include "catalog/listing_file.h"
#include "catalog/record_file.h"
#include "catalog/tape_driver.h"
#include "catalog/volume_index.h"
#include "machine/console/session.h"
#include "tests/support/dos_sandbox.h"

namespace catalog {
namespace {

using test_support::DosSandbox;

std::string RecordBytes(char fill) { return std::string(kCatalogRecordSize, fill); }

std::string TitleRecord(const std::string& title) {
  std::string bytes(kVolumeRecordSize, '\0');
  bytes[0] = static_cast<char>(title.size());
  bytes.replace(1, title.size(), title);
  return bytes;
}

int RuntimeErrorOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const machine::ProgramEnded& ended) {
    return ended.exit_code;
  }
  return 0;
}

TEST(RecordFile, ShareModeIsAccessPlusSixteenTimesSharing) {
  SetShareMode(2, 4);
  EXPECT_EQ(ShareMode(), 66);
}

TEST(RecordFile, MissingFileIsReportedNotFatal) {
  DosSandbox sandbox;
  DataFile data;
  EXPECT_EQ(data.Open("DATA\\NONE.DTA"), machine::dos::Error::PathNotFound);
  EXPECT_EQ(data.Open("NONE.DTA"), machine::dos::Error::FileNotFound);
  EXPECT_FALSE(data.IsOpen());
}

TEST(RecordFile, PartialTailIsNeitherReadNorWrittenPast) {
  DosSandbox sandbox;
  sandbox.WriteFile("CAT.DTA", RecordBytes('a') + RecordBytes('b') + std::string(10, 'z'));
  {
    DataFile data;
    ASSERT_EQ(data.Open("CAT.DTA"), machine::dos::Error::None);
    EXPECT_EQ(data.RecordCount(), 2u);
    data.Read();
    EXPECT_EQ(data.CurrentRecord(), 1u);
    data.Read();
    EXPECT_TRUE(data.AtEnd());
    EXPECT_EQ(RuntimeErrorOf([&] { data.Read(); }), 100);
    EXPECT_EQ(RuntimeErrorOf([&] { data.SeekRecord(3); }), 100);
    data.SeekRecord(0);
    CatalogRecord first = data.Read();
    first.name = "X.Y ";
    data.SeekRecord(0);
    data.Write(first);
    data.Close();
  }
  std::string expected = RecordBytes('a');
  expected.replace(0, 5, "\x04X.Y ");
  EXPECT_EQ(sandbox.ReadFile("CAT.DTA"), expected + RecordBytes('b') + std::string(10, 'z'));

  DataFile data;
  ASSERT_EQ(data.Open("CAT.DTA"), machine::dos::Error::None);
  data.SeekRecord(data.RecordCount());
  CatalogRecord appended;
  appended.name = "NEW.DAT ";
  data.Write(appended);
  data.Close();
  const std::string bytes = sandbox.ReadFile("CAT.DTA");
  ASSERT_EQ(bytes.size(), 3 * kCatalogRecordSize);
  EXPECT_EQ(bytes.substr(2 * kCatalogRecordSize, 9), "\x08NEW.DAT ");
}

// Record k holds k in its size: read in order (reads ahead grow as they go), then
// here and there, then after writes, every record read is the one asked for.
TEST(RecordFile, RecordsReadInOrderOrAnywhereAreTheOnesAskedFor) {
  DosSandbox sandbox;
  constexpr uint32_t kCount = 9000;
  std::string bytes;
  for (uint32_t k = 0; k < kCount; ++k) {
    CatalogRecord record;
    record.name = "F.DAT ";
    record.size = static_cast<int32_t>(k);
    const auto encoded = EncodeCatalogRecord(record);
    bytes.append(encoded.begin(), encoded.end());
  }
  sandbox.WriteFile("CAT.DTA", bytes);
  DataFile data;
  ASSERT_EQ(data.Open("CAT.DTA"), machine::dos::Error::None);
  for (uint32_t k = 0; k < kCount; ++k) ASSERT_EQ(data.Read().size, static_cast<int32_t>(k)) << k;
  for (const uint32_t k : {8999u, 5u, 4000u, 4001u, 130u, 8000u}) {
    data.SeekRecord(k);
    EXPECT_EQ(data.Read().size, static_cast<int32_t>(k));
  }
  data.SeekRecord(0);
  for (uint32_t k = 0; k < 3000; ++k) data.Read();
  CatalogRecord changed;
  changed.name = "NEW.DAT ";
  changed.size = -1;
  data.SeekRecord(3001);
  data.Write(changed);
  data.SeekRecord(3000);
  EXPECT_EQ(data.Read().size, 3000);
  EXPECT_EQ(data.Read().size, -1) << "a write is seen by the next read";
  EXPECT_EQ(data.Read().size, 3002);
  const std::vector<uint8_t> all = data.ReadAll();
  EXPECT_TRUE(data.AtEnd());
  ASSERT_EQ(all.size(), bytes.size());
  EXPECT_EQ(DecodeCatalogRecord(std::span<const uint8_t, kCatalogRecordSize>(all.data() + 3001 * kCatalogRecordSize,
                                                                            kCatalogRecordSize))
                .size,
            -1);
  data.Close();
}

TEST(RecordFile, CreateTruncatesAndFailureIsFatal) {
  DosSandbox sandbox;
  sandbox.WriteFile("CAT.DTA", RecordBytes('a'));
  DataFile data;
  data.Create("CAT.DTA");
  EXPECT_EQ(data.RecordCount(), 0u);
  EXPECT_TRUE(data.AtEnd());
  data.Close();
  EXPECT_EQ(sandbox.ReadFile("CAT.DTA"), "");
  EXPECT_EQ(RuntimeErrorOf([&] { data.Create("NODIR\\CAT.DTA"); }), 3);
}

std::vector<std::string> LinesOf(DosSandbox& sandbox, const std::string& bytes) {
  sandbox.WriteFile("LIST.TXT", bytes);
  ListingFile file;
  EXPECT_EQ(file.Open("LIST.TXT"), machine::dos::Error::None);
  std::vector<std::string> lines;
  while (!file.AtEnd()) {
    if (std::optional<std::string> line = ReadListingLine(file)) lines.push_back(*line);
  }
  return lines;
}

TEST(ListingLines, CarriageReturnEndsALine) {
  DosSandbox sandbox;
  using Lines = std::vector<std::string>;
  struct Case {
    std::string bytes;
    Lines lines;
  };
  const std::string long_line(300, 'L');
  const Case cases[] = {
      {"", {}},
      {"A\r\nB\r\n", {"A", "B"}},
      {"A\r\nlast without end", {"A"}},
      {"\r\n\r\n", {"", ""}},
      {"A\rB\r", {"A", "B"}},           // no line feed: nothing of the next line is lost
      {"A\nB\r\n", {"A\nB"}},           // a lone line feed is part of the line
      {long_line + "\r\nX\r\n", {long_line.substr(0, 255), "X"}},
      {std::string("\0\x1b\r\n", 4), {std::string("\0\x1b", 2)}},
      // Lines across the file's 16 KB reads: one cut in two, a line feed in the next read.
      {std::string(16380, 'a') + "\r\nXYZWVU\r\n", {std::string(255, 'a'), "XYZWVU"}},
      {std::string(16383, 'b') + "\r\nNEXT\r\n", {std::string(255, 'b'), "NEXT"}},
  };
  for (const Case& c : cases) EXPECT_EQ(LinesOf(sandbox, c.bytes), c.lines) << c.bytes.substr(0, 40);
}

TEST(ListingLines, VolumeTitlesCounted) {
  DosSandbox sandbox;
  EXPECT_FALSE(CountVolumeTitles("TAPETMP.111").opened);
  sandbox.WriteFile("TAPETMP.111",
                    "Volume title: ONE\r\nA.B            1\r\nVolume title: TWO\r\n"
                    "volume title: no\r\nVolume title:THREE\r\nVolume title: FOUR\r\n"
                    "Volume title: partial");
  const VolumeCount counted = CountVolumeTitles("TAPETMP.111");
  EXPECT_TRUE(counted.opened);
  EXPECT_EQ(counted.count, 3);
  EXPECT_EQ(counted.title_lines,
            (std::vector<std::string>{"Volume title: ONE", "Volume title: TWO", "Volume title: FOUR"}));
}

TEST(VolumeIndex, TitlesRegisteredOnceAndOnlyAppended) {
  DosSandbox sandbox;
  struct Step {
    std::string title;
    uint32_t number;
    std::size_t records_after;
  };
  const std::string long_title(90, 'T');
  const Step steps[] = {
      {"DAILY", 0, 1},
      {"WEEKLY", 1, 2},
      {"DAILY", 0, 2},
      {"daily", 2, 3},
      {"DAILY ", 3, 4},
      {long_title, 4, 5},
      {long_title.substr(0, 80) + "different tail", 4, 5},
  };
  for (const Step& step : steps) {
    EXPECT_EQ(RegisterTitle("CAT.IND", step.title), step.number) << step.title;
    EXPECT_EQ(sandbox.ReadFile("CAT.IND").size(), step.records_after * kVolumeRecordSize);
  }
  EXPECT_EQ(sandbox.ReadFile("CAT.IND").substr(0, kVolumeRecordSize), TitleRecord("DAILY"));
}

TEST(VolumeIndex, LastEqualRecordWinsAndPartialTailIsReplaced) {
  DosSandbox sandbox;
  sandbox.WriteFile("CAT.IND", TitleRecord("A") + TitleRecord("B") + TitleRecord("A") + "xx");
  EXPECT_EQ(RegisterTitle("CAT.IND", "A"), 2u);
  EXPECT_EQ(RegisterTitle("CAT.IND", "C"), 3u);
  EXPECT_EQ(sandbox.ReadFile("CAT.IND"),
            TitleRecord("A") + TitleRecord("B") + TitleRecord("A") + TitleRecord("C"));
}

}  // namespace
}  // namespace catalog
