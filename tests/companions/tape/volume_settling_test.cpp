// Settling a volume's 8.3 names reads each file's records a few times, whether its
// directories' files come grouped or interleaved, and gives the names the grouped
// order gives: the names of a directory settled by the rule for the directory alone.
#include <archive.h>
#include <archive_entry.h>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "companions/tape/archive_listing.h"
#include "companions/tape/short_names.h"
#include "companions/tape/spill_file.h"
#include "companions/tape/volume_short_names.h"

namespace {

struct Member {
  std::string directory;
  std::string name;
};

// Enough files to fill several batches of directories and stretches of archive order.
std::vector<Member> Members(bool interleaved) {
  constexpr int kDirectories = 90;
  constexpr int kFiles = 250;
  std::vector<Member> members;
  for (int a = 0; a < kDirectories * kFiles; ++a) {
    const int d = interleaved ? a % kDirectories : a / kFiles;
    const int f = interleaved ? a / kDirectories : a % kFiles;
    const std::string name = f % 3 == 0 ? "F" + std::to_string(f) + ".TXT" : "Long File Name " + std::to_string(f) + ".text";
    members.push_back({"dir " + std::to_string(d) + "/sub", name});
  }
  return members;
}

std::string TarOf(const std::vector<Member>& members) {
  std::string bytes(members.size() * 1024 + 65536, '\0');
  std::size_t used = 0;
  archive* writer = archive_write_new();
  archive_write_set_format_ustar(writer);
  archive_write_set_bytes_in_last_block(writer, 1);
  EXPECT_EQ(archive_write_open_memory(writer, bytes.data(), bytes.size(), &used), ARCHIVE_OK);
  archive_entry* entry = archive_entry_new();
  for (const Member& member : members) {
    archive_entry_clear(entry);
    archive_entry_set_pathname(entry, (member.directory + "/" + member.name).c_str());
    archive_entry_set_filetype(entry, AE_IFREG);
    archive_entry_set_perm(entry, 0644);
    archive_entry_set_size(entry, 0);
    archive_write_header(writer, entry);
  }
  archive_entry_free(entry);
  archive_write_free(writer);
  bytes.resize(used);
  return bytes;
}

// directory -> short names in the order of the directory's files.
using ShortNames = std::map<std::string, std::vector<std::string>>;

TEST(VolumeSettling, ReadsAFewRecordsPerFileGroupedOrInterleaved) {
  ShortNames expected;
  std::map<std::string, std::vector<std::string>> names;
  for (const Member& member : Members(false)) names[member.directory].push_back(member.name);
  for (const auto& [directory, directory_names] : names) expected[directory] = tape::ShortNamesOfDirectory(directory_names);

  for (const bool interleaved : {false, true}) {
    const std::vector<Member> members = Members(interleaved);
    const std::string tar = TarOf(members);
    archive* reader = tape::NewTarReader();
    ASSERT_EQ(archive_read_open_memory(reader, tar.data(), tar.size()), ARCHIVE_OK);
    tape::Volume volume;
    std::string error;
    ASSERT_TRUE(tape::ListFiles(reader, volume, error)) << error;
    archive_read_free(reader);
    ASSERT_EQ(volume.file_count, members.size());

    const uint64_t before = tape::RecordsReadBySettling();
    ASSERT_TRUE(tape::SettleVolume(volume));
    EXPECT_LE(tape::RecordsReadBySettling() - before, 4 * members.size()) << "interleaved " << interleaved;

    ShortNames settled;
    tape::BlockReader entries(volume.entries, static_cast<off_t>(volume.entries_start));
    uint8_t bytes[tape::kEntryBytes];
    for (std::size_t i = 0; i < members.size(); ++i) {
      ASSERT_TRUE(entries.Read(bytes, sizeof bytes));
      const tape::FileEntry entry = tape::EntryAt(bytes);
      ASSERT_LT(entry.directory, volume.directories.size());
      EXPECT_EQ(volume.directories[entry.directory].path, members[i].directory);
      settled[members[i].directory].emplace_back(tape::NameIn(entry.short_name));
    }
    EXPECT_EQ(settled, expected) << "interleaved " << interleaved;
  }
}

}  // namespace
