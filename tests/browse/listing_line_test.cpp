#include "browse/listing_line.h"

#include <gtest/gtest.h>

namespace {

catalog::CatalogRecord Record(std::string name, int32_t size, std::string description = "") {
  catalog::CatalogRecord record;
  record.name = std::move(name);
  record.size = size;
  record.description = std::move(description);
  return record;
}

const std::string kBar = "\xBA";

struct ReportCase {
  catalog::CatalogRecord record;
  std::string title;
  std::string line;
};

TEST(ListingLine, ReportColumns) {
  const std::string blank_description(32, ' ');
  const ReportCase cases[] = {
      {Record("AUTOEXEC.BAT", 0), "Monday",
       "AUTOEXEC.BAT" + kBar + "0        " + kBar + blank_description + kBar + "Monday"},
      {Record("CONFIG.SYS ", 999999999, "boot settings"), "A title longer than twenty-three",
       "CONFIG.SYS  " + kBar + "999999999" + kBar + "boot settings" + std::string(19, ' ') + kBar +
           "A title longer than twe"},
      {Record("BIG.DAT ", 1000000000), "",
       "BIG.DAT     " + kBar + "1000000000" + kBar + blank_description + kBar},
      {Record("NEG.DAT ", -5), "T", "NEG.DAT     " + kBar + "-5       " + kBar + blank_description + kBar + "T"},
  };
  for (const ReportCase& c : cases) {
    EXPECT_EQ(browse::ListingLine(c.record, c.title), c.line) << c.record.name;
  }
  EXPECT_EQ(browse::ListingLine(Record("A.B ", 1), std::string(30, 'T')).size(), 79u);
}

TEST(ListingLine, VariantsOfTheOtherOutputs) {
  const catalog::CatalogRecord record = Record("CONFIG.SYS ", 512, "boot");
  const std::string title = "Volume title of twenty-six+ characters";
  const std::string description = "boot" + std::string(28, ' ');
  EXPECT_EQ(browse::ListingLine(record, title, browse::kSearchColumns),
            "CONFIG.SYS  " + kBar + "512    " + kBar + description + kBar + title);
  EXPECT_EQ(browse::ListingLine(record, title, browse::kPrinterColumns),
            " CONFIG.SYS |    512|" + description + "|Volume title of twenty-six");
  EXPECT_EQ(browse::ListingLine(record, title, browse::kExportColumns),
            "CONFIG.SYS   512       " + description + " Volume title of twenty-");
}

TEST(PadRightAndFormatSize, LongerValuesWidenInsteadOfBeingCut) {
  EXPECT_EQ(browse::PadRight("ABC", 5), "ABC  ");
  EXPECT_EQ(browse::PadRight("ABCDEF", 5), "ABCDEF");
  EXPECT_EQ(browse::PadRight("", 0), "");
  EXPECT_EQ(browse::FormatSize(12345678, 7), "12345678");
  EXPECT_EQ(browse::FormatSize(0, 9), "0        ");
}

}  // namespace
