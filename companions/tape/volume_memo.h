// What a search of the whole tape read, kept for the searches of one volume each
// that follow it in a logging pass, so that each volume is read once a pass. The
// memo of a working directory is a file of the user's in the temporary directory,
// named by that directory's device and inode (the working directory may be a small
// disk that the listings fill, and DOS sees nothing of it). It holds, for each file
// of a directory tape (or the one archive file), what it was when read: its device,
// inode, size and times, and then its listing (title, damage, directories and the
// entries of its files) and its members to hand over, or why it is no archive. A
// file that differs now in any of these is read again. A tape device is never
// remembered: its tape may have changed between two runs without a trace. A stream
// (a fifo, a pipe, a device that is no tape drive) is remembered for the one pass
// whose whole-tape search read it, as it cannot be read again: by its path and its
// node's device and inode, a volume an item in the stream's order.
//
// Layout, numbers little-endian: "VXTAPEM1", then one item per file: its length
// (8 bytes, what follows it), kind ('V' a volume, 'N' no archive, 'S' a volume of a
// stream), device, inode, size, modification and change times in ns (8 bytes each;
// 0 but device and inode for 'S'), the path; for 'N' the reason; for 'V' and 'S'
// the title, the damage, the count of directories (4) and each
// one's path, the count of files (4) and their entries (volume_short_names.h), then
// the count (8) and the length (8) of the volume's members as the tape program hands
// them over (member_handover.h), and those bytes.
// Texts are a length (4) and the bytes.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "companions/tape/archive_listing.h"

namespace tape {

// The memo of the working directory given, or "" when that cannot be told.
std::string MemoPathFor(const std::string& working_directory);

// What a volume file is now, as its status tells.
struct FileKey {
  uint64_t device = 0, inode = 0, size = 0, modified_ns = 0, changed_ns = 0;
  bool operator==(const FileKey&) const = default;
};
bool KeyOf(const std::string& path, FileKey& key);
// What a stream's node is: its device and inode alone, as writing it changes its
// size and times.
bool StreamKeyOf(const std::string& path, FileKey& key);

// A volume's members kept for handing over: bytes of items from start in file.
struct KeptMembers {
  std::FILE* file = nullptr;
  uint64_t start = 0;
  uint64_t bytes = 0;
  uint64_t count = 0;
};

// The memo of an earlier run, read as it is asked.
class MemoReader {
 public:
  MemoReader() = default;
  MemoReader(const MemoReader&) = delete;
  MemoReader& operator=(const MemoReader&) = delete;
  ~MemoReader();
  // Reads the items' heads of the memo at path; nothing is found in a memo that is
  // absent or malformed.
  void Open(const std::string& path);

  enum class Found { kNothing, kVolume, kNoArchive };
  // What the memo holds for the file at path as it is now: a volume (filled in,
  // its entries read from the memo, and its members in the memo's file) or the
  // reason it is no archive.
  Found Find(const std::string& path, Volume& volume, KeptMembers& members, std::string& reason);
  // The same without reading the volume: whether the file is one, as remembered.
  Found Kind(const std::string& path);
  // The number of volumes the memo holds.
  uint32_t Volumes() const { return volumes_; }
  // The volumes remembered of the stream at path as it is now, and the one with
  // this number (from 1) of them.
  uint32_t StreamVolumes(const std::string& path);
  Found FindStreamVolume(const std::string& path, uint32_t number, Volume& volume, KeptMembers& members);

 private:
  struct Item {
    char kind;
    FileKey key;
    std::string path;
    uint64_t body;  // where what follows the path starts
  };
  std::string path_;
  std::FILE* file_ = nullptr;
  const Item* Matching(const std::string& path);
  std::vector<const Item*> StreamItems(const std::string& path);
  Found ReadVolume(const Item& item, Volume& volume, KeptMembers& members);
  std::vector<Item> items_;
  uint32_t volumes_ = 0;
};

// A new memo, made beside its final name and put in place when committed.
class MemoWriter {
 public:
  MemoWriter() = default;
  MemoWriter(const MemoWriter&) = delete;
  MemoWriter& operator=(const MemoWriter&) = delete;
  ~MemoWriter();
  bool Start(const std::string& path);
  void AddVolume(const std::string& path, const FileKey& key, const Volume& volume, const KeptMembers& members);
  // The next volume of the stream at path, keyed by StreamKeyOf.
  void AddStreamVolume(const std::string& path, const FileKey& key, const Volume& volume,
                       const KeptMembers& members);
  void AddNoArchive(const std::string& path, const FileKey& key, const std::string& reason);
  // Puts the memo in place; false (and no memo) when any write failed.
  bool Commit();

 private:
  void Write(std::string_view bytes);
  void Copy(std::FILE* from, uint64_t start, uint64_t bytes);
  void AddListing(char kind, const std::string& path, const FileKey& key, const Volume& volume,
                  const KeptMembers& members);
  std::string path_;
  std::string work_path_;
  std::FILE* file_ = nullptr;
  bool failed_ = false;
};

}  // namespace tape
