// A volume's directories are numbered in the order they first come and found again
// by path, however many there are and however long their paths: past the growth
// of the index and past the blocks that hold the paths, whose room must not move.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "companions/tape/directory_table.h"

namespace {

TEST(DirectoryTable, NumbersEachPathOnceInTheOrderItCame) {
  const std::string long_path = std::string(40000, 'L') + "/end";
  std::vector<std::string> paths = {"", "usr", "usr/bin", long_path, "usr/bi", "USR/BIN"};
  for (int i = 0; i < 20000; ++i) paths.push_back("copy " + std::to_string(i % 7) + "/share/doc/package-" + std::to_string(i));
  tape::DirectoryTable table;
  for (uint32_t round = 0; round < 2; ++round) {
    for (uint32_t number = 0; number < paths.size(); ++number) {
      ASSERT_EQ(table.Number(paths[number]), number) << paths[number] << " in round " << round;
    }
  }
  ASSERT_EQ(table.size(), paths.size());
  table[2].files = 3;
  table[2].name_bytes = 17;
  uint32_t number = 0;
  for (const tape::VolumeDirectory& directory : table) {
    ASSERT_EQ(directory.path, paths[number]);
    EXPECT_EQ(directory.files, number == 2 ? 3u : 0u);
    EXPECT_EQ(directory.name_bytes, number == 2 ? 17u : 0u);
    ++number;
  }
}

}  // namespace
