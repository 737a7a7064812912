#include "catalog/data_file_name.h"

#include <gtest/gtest.h>

namespace {

struct SplitCase {
  const char* path;
  const char* directory;
  const char* name;
  const char* extension;
};

TEST(SplitPath, TakesDirectoryNameAndExtensionApart) {
  const SplitCase cases[] = {
      {"DATA\\BACKUP1.DTA", "DATA\\", "BACKUP1", ".DTA"},
      {"C:\\ARCHIVE\\MYCATALOG.DTA", "C:\\ARCHIVE\\", "MYCATALO", ".DTA"},
      {"NEWCAT", "", "NEWCAT", ""},
      {"D:NAME.X.Y", "D:", "NAME", ".X.Y"},
      {"\\", "\\", "", ""},
      {"A.B\\C", "A.B\\", "C", ""},
  };
  for (const SplitCase& c : cases) {
    const catalog::PathParts parts = catalog::SplitPath(c.path);
    EXPECT_EQ(parts.directory, c.directory) << c.path;
    EXPECT_EQ(parts.name, c.name) << c.path;
    EXPECT_EQ(parts.extension, c.extension) << c.path;
  }
}

TEST(SplitPath, CutsTheDirectoryTo67Characters) {
  const std::string long_directory = std::string(80, 'D') + "\\";
  EXPECT_EQ(catalog::SplitPath(long_directory + "X.DTA").directory.size(), 67u);
}

struct DataNameCase {
  const char* picked;
  const char* data_name;
};

TEST(DataNameForChoice, JoinsDirectoryPartAndNamePart) {
  const DataNameCase cases[] = {
      {"DATA\\BACKUP1.DTA", "DATA\\BACKUP1"},
      {"DATA\\NEWCAT", "DATA\\NEWCAT"},
      {"D:\\CATS\\ARCH", "\\CATS\\ARCH"},
      {"C:\\TAPE\\DATA\\LONGCATALOG.DTA", "\\TAPE\\DATA\\LONGCATA"},
      // A catalog in a root directory does not get a doubled backslash.
      {"C:\\ROOTCAT.DTA", "\\ROOTCAT"},
  };
  for (const DataNameCase& c : cases) {
    EXPECT_EQ(catalog::DataNameForChoice(c.picked), c.data_name) << c.picked;
  }
}

TEST(DataNameForParameter, KeepsOnlyTheNamePartInData) {
  EXPECT_EQ(catalog::DataNameForParameter("C:\\ARCHIVE\\MYCATALOG.DTA"), "DATA\\MYCATALO");
  EXPECT_EQ(catalog::DataNameForParameter("tapes"), "DATA\\tapes");
}

}  // namespace
