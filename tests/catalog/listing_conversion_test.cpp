// The listing turned into records and titles.
#include "catalog/listing_conversion.h"

#include <gtest/gtest.h>

#include <vector>

#include "browse/listing_line.h"
#include "tests/catalog/catalog_fixture.h"
#include "tests/support/dos_sandbox.h"

namespace catalog {
namespace {

using fixture::Join;
using fixture::Record;
using fixture::Title;
using test_support::DosSandbox;

struct Logged {
  uint16_t count;
  std::string name;
};

// A file line as the tape program writes it: name in columns 1-12, size right-aligned
// in columns 14-26, then date and time.
std::string FileLine(const std::string& name, const std::string& size) {
  return name + std::string(13 - name.size(), ' ') + std::string(13 - size.size(), ' ') + size +
         "  01-02-93   3:04p\r\n";
}

std::vector<Logged> Convert(DosSandbox& sandbox, const std::string& listing, uint32_t& volume,
                            Conversion* result = nullptr) {
  sandbox.WriteFile("TAPEDIR.TXT", listing);
  ListingFile file;
  EXPECT_EQ(file.Open("TAPEDIR.TXT"), machine::dos::Error::None);
  DataFile data;
  if (data.Open("CAT.DTA") != machine::dos::Error::None) data.Create("CAT.DTA");
  data.SeekRecord(data.RecordCount());
  std::vector<Logged> logged;
  ConversionTarget target{data, "CAT.IND", volume, [&](uint16_t count, std::string_view name) {
                            logged.push_back({count, std::string(name)});
                          }};
  const Conversion conversion = ConvertListing(file, target);
  if (result != nullptr) *result = conversion;
  data.Close();
  return logged;
}

TEST(ListingConversion, FileLinesBecomeRecordsOfTheirVolume) {
  DosSandbox sandbox;
  uint32_t volume = 7;  // left from an earlier pass
  const std::vector<Logged> logged = Convert(
      sandbox,
      FileLine("BEFORE.TTL", "10") + "Volume title: MONDAY\r\n" + FileLine("AUTOEXEC.BAT", "1,024") +
          FileLine("CONFIG.SYS", "512") + FileLine("DOS", "") + "Reading tape...\r\n\r\nSHORT.X\r\n" +
          "Volume title: TUESDAY\r\n" + FileLine("BIG.DAT", "2,147,483,647") +
          "Volume title: MONDAY\r\n" + FileLine("AGAIN.TXT", "9") + "CUT.OFF              5",
      volume);
  EXPECT_EQ(sandbox.ReadFile("CAT.DTA"),
            Join({Record("BEFORE.TTL ", 10, "", 7), Record("AUTOEXEC.BAT", 1024, "", 0),
                  Record("CONFIG.SYS ", 512, "", 0), Record("SHORT.X ", 0, "", 0),
                  Record("BIG.DAT ", 2147483647, "", 1), Record("AGAIN.TXT ", 9, "", 0)}));
  EXPECT_EQ(sandbox.ReadFile("CAT.IND"), Title("MONDAY") + Title("TUESDAY"));
  EXPECT_EQ(volume, 0u);
  ASSERT_EQ(logged.size(), 6u);
  EXPECT_EQ(logged[5].count, 6);
  EXPECT_EQ(logged[2].name, "CONFIG.SYS ");
}

// Many more records than one write holds, the volumes changing between them.
TEST(ListingConversion, LongListingKeepsEveryRecordInOrderWithItsVolume) {
  DosSandbox sandbox;
  uint32_t volume = 0;
  std::string listing;
  std::vector<std::string> records;
  for (int k = 0; k < 3500; ++k) {
    if (k % 1200 == 0) listing += "Volume title: V" + std::to_string(k / 1200) + "\r\n";
    const std::string name = "F" + std::to_string(k) + ".DAT";
    listing += FileLine(name, std::to_string(k));
    records.push_back(Record(name + " ", k, "", static_cast<int16_t>(k / 1200)));
  }
  const std::vector<Logged> logged = Convert(sandbox, listing, volume);
  EXPECT_EQ(logged.size(), 3500u);
  std::string expected;
  for (const std::string& record : records) expected += record;
  EXPECT_EQ(sandbox.ReadFile("CAT.DTA"), expected);
  EXPECT_EQ(sandbox.ReadFile("CAT.IND"), Title("V0") + Title("V1") + Title("V2"));
}

// Files of 2 GB and more keep the largest size the record holds, whatever comes
// before or after them, and every listing form shows that figure.
TEST(ListingConversion, SizesPast2GBAreKeptAsTheLargestAndListedSo) {
  DosSandbox sandbox;
  uint32_t volume = 0;
  Convert(sandbox,
          FileLine("HUGE5G.DAT", "5,368,709,120") + FileLine("SMALL.TXT", "1") +
              FileLine("HUGE3G.DAT", "3,221,225,472") + FileLine("WIDEST.DAT", "9,999,999,999") +
              FileLine("LAST.TXT", "2,147,483,647"),
          volume);
  DataFile data;
  ASSERT_EQ(data.Open("CAT.DTA"), machine::dos::Error::None);
  std::vector<int32_t> sizes;
  while (!data.AtEnd()) {
    const CatalogRecord record = data.Read();
    sizes.push_back(record.size);
    for (const browse::ListingColumns& columns :
         {browse::kReportColumns, browse::kSearchColumns, browse::kPrinterColumns, browse::kExportColumns}) {
      const std::string line = browse::ListingLine(record, "T", columns);
      if (record.size == 1) continue;
      EXPECT_NE(line.find("2147483647"), std::string::npos) << line;
      EXPECT_EQ(line.find('-'), std::string::npos) << line;
    }
  }
  data.Close();
  EXPECT_EQ(sizes, (std::vector<int32_t>{2147483647, 1, 2147483647, 2147483647, 2147483647}));
}

TEST(ListingConversion, VolumeNumberCarriesIntoTheNextPass) {
  DosSandbox sandbox;
  uint32_t volume = 3;
  Convert(sandbox, "A.B 1\r\n", volume);
  Convert(sandbox, "Volume title: X\r\nC.D\r\n", volume);
  EXPECT_EQ(sandbox.ReadFile("CAT.DTA"), Join({Record("A.B ", 0, "", 3), Record("C.D ", 0, "", 0)}));
}

// A record's volume field holds 16 bits. With the index holding titles 0 to 65,535,
// the last ("OLD") is still named; a new title would be 65,536, which would read back
// as volume 0, so the conversion stops before its first file, the records of the
// volumes before it written. A volume carried in from before is held to the same.
TEST(ListingConversion, AVolumePastWhatARecordNamesStopsTheConversion) {
  std::string titles;
  for (uint32_t k = 0; k < kLastVolume; ++k) titles += Title("T");
  titles += Title("OLD");
  const struct {
    const char* listing;
    uint32_t volume_before;
    std::vector<std::string> records;
    bool too_many;
  } cases[] = {
      {"Volume title: OLD\r\nA.B 1\r\n", 0, {Record("A.B ", 0, "", -1)}, false},
      {"Volume title: OLD\r\nA.B 1\r\nVolume title: NEW\r\nC.D 2\r\nE.F 3\r\n", 0,
       {Record("A.B ", 0, "", -1)}, true},
      {"C.D 2\r\n", kLastVolume + 1, {}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.listing);
    DosSandbox sandbox;
    sandbox.WriteFile("CAT.IND", titles);
    uint32_t volume = c.volume_before;
    Conversion result;
    const std::vector<Logged> logged = Convert(sandbox, c.listing, volume, &result);
    EXPECT_EQ(result.too_many_volumes, c.too_many);
    EXPECT_EQ(result.count, c.records.size());
    EXPECT_EQ(logged.size(), c.records.size());
    EXPECT_EQ(sandbox.ReadFile("CAT.DTA"), Join(c.records));
  }
}

}  // namespace
}  // namespace catalog
