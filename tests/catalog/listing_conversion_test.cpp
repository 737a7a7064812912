// The listing turned into records and titles.
#include "catalog/listing_conversion.h"

#include <gtest/gtest.h>

#include <vector>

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

std::vector<Logged> Convert(DosSandbox& sandbox, const std::string& listing, uint32_t& volume) {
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
  ConvertListing(file, target);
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

TEST(ListingConversion, VolumeNumberCarriesIntoTheNextPassAndKeepsLow16Bits) {
  DosSandbox sandbox;
  uint32_t volume = 0x10003;
  Convert(sandbox, "A.B 1\r\n", volume);
  Convert(sandbox, "Volume title: X\r\nC.D\r\n", volume);
  EXPECT_EQ(sandbox.ReadFile("CAT.DTA"), Join({Record("A.B ", 0, "", 3), Record("C.D ", 0, "", 0)}));
}

}  // namespace
}  // namespace catalog
