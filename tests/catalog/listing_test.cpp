#include "catalog/listing.h"

#include <gtest/gtest.h>

namespace catalog {
namespace {

TEST(ListingGrammar, TitleLine) {
  struct Case {
    std::string_view line;
    bool is_title;
  };
  const Case cases[] = {
      {"Volume title: BACKUP 1", true},
      {"Volume title: ", true},
      {"volume title: BACKUP 1", false},
      {"Volume title:BACKUP 1", false},
      {"Volume title:", false},
      {" Volume title: X", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsTitleLine(c.line), c.is_title) << c.line;
  EXPECT_EQ(TitleOf("Volume title: BACKUP 1"), "BACKUP 1");
  EXPECT_EQ(TitleOf("Volume title: " + std::string(90, 'T')), std::string(80, 'T'));
}

TEST(ListingGrammar, NameCutAndFileTest) {
  struct Case {
    std::string_view line;
    std::string_view name;
    bool is_file;
  };
  const Case cases[] = {
      {"AUTOEXEC.BAT        1,024  01-02-93   3:04p", "AUTOEXEC.BAT", true},
      {"CONFIG.SYS            512  01-02-93  12:00a", "CONFIG.SYS ", true},
      {"A.B", "A.B ", true},  // a column past the end reads as a blank
      {"", " ", false},
      {"        ", " ", false},
      {"DOS          <DIR>", "DOS ", false},
      {"README              100", "README ", false},
      {"Volume title: DAILY.1", "Volume ", false},
      {"Reading.TAPE", "Reading.TAPE", false},
      {"ABCDEFGHIJKLMN.OP", "ABCDEFGHIJKL", false},  // cut at 12, no dot left
      {"LONGNAME.EXTRA", "LONGNAME.EXT", true},
      {"X.y", "X.y ", false},
      {"\x82.DAT 1", "\x82.DAT ", true},  // characters beyond ASCII are not lower case
  };
  for (const Case& c : cases) {
    const std::string name = CutName(c.line);
    EXPECT_EQ(name, c.name) << c.line;
    EXPECT_EQ(IsFileName(name), c.is_file) << c.line;
  }
}

TEST(ListingGrammar, SizeDigitsOfColumns14To26) {
  struct Case {
    std::string_view line;
    int32_t size;
  };
  const Case cases[] = {
      {"AUTOEXEC.BAT        1,024  01-02-93   3:04p", 1024},
      {"BIG.DAT      2,147,483,647  01-02-93", 2147483647},
      {"A.B", 0},
      {"NODIGITS.TXT  -- none --", 0},
      {"X.Y         9", 0},           // column 13 is not a size column
      {"X.Y          9", 9},          // column 14 is
      {"X.Y                      7", 7},  // column 26
      {"X.Y                       8", 0}, // column 27 is not
      {"X.Y          1 2 3 4", 1234},
      {"X.Y          00012", 12},
      // Past the signed 32-bit field: the largest it holds, never a wrapped value.
      {"BIG.DAT      2,147,483,648", 2147483647},
      {"BIG.DAT      3,221,225,472", 2147483647},
      {"BIG.DAT      4,294,967,297", 2147483647},
      {"BIG.DAT      5,368,709,120", 2147483647},
      {"BIG.DAT      9,999,999,999", 2147483647},
      {"BIG.DAT      9999999999999", 2147483647},
  };
  for (const Case& c : cases) EXPECT_EQ(SizeDigits(c.line), c.size) << c.line;
}

TEST(ListingGrammar, RightAlignedName) {
  EXPECT_EQ(RightAligned("A.B ", 12), "        A.B ");
  EXPECT_EQ(RightAligned("AUTOEXEC.BAT", 12), "AUTOEXEC.BAT");
}

}  // namespace
}  // namespace catalog
