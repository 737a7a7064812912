// The files of one volume, read with the archive library: names, sizes and times
// from the headers, the contents skipped wherever the format allows. The files go
// to a temporary file in archive order, so that a volume of any size holds only its
// directories in memory. A member stored as a hard link is a file of its target's
// size. A volume damaged partway keeps the files before the damage and says why.
#pragma once

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <string>

#include "companions/tape/directory_table.h"

struct archive;

namespace tape {

// A file of a volume as its record holds it.
struct FileRecord {
  uint32_t directory = 0;  // index into the volume's directories
  uint64_t size = 0;
  std::time_t modified = 0;
  std::string name;        // the base name as stored
};

struct Volume {
  std::string title;
  DirectoryTable directories;  // in the order of their first files
  uint32_t file_count = 0;
  std::FILE* records = nullptr;  // a FileRecord for each regular file, in archive order
  // Once settled, an entry for each file in archive order (volume_short_names.h),
  // from entries_start on; nothing before.
  std::FILE* entries = nullptr;
  uint64_t entries_start = 0;
  std::string damage;            // why the listing stops short; empty when read whole

  Volume() = default;
  Volume(const Volume&) = delete;
  Volume& operator=(const Volume&) = delete;
  ~Volume();
};

// A reader for every archive format and compression the library knows, but mtree
// (a text file of lines that name files elsewhere, which most text files pass for).
archive* NewArchiveReader();
// The same for tar alone: its first header is all it needs to see, where the other
// formats' tests read far ahead (and fail on an archive cut short of that).
archive* NewTarReader();

// Reads every header of an opened archive into the volume's records and directories;
// a damaged archive's files up to the damage, the reason in volume.damage. False,
// with error holding the reason, only when the records cannot be written.
bool ListFiles(archive* reader, Volume& volume, std::string& error);

// What opening an archive found: an archive (damaged or not), data that is no
// archive of any format, or a failure to read it at all.
enum class Opened { kArchive, kNoArchive, kUnreadable };
// open_status is what the open returned; error gets the library's reason.
Opened OpenOutcome(archive* reader, int open_status, std::string& error);

// The record at the current place of the volume's records; false at their end.
bool ReadRecord(std::FILE* records, FileRecord& record);
// The bytes that a file's record takes.
uint64_t RecordBytes(const FileRecord& record);

}  // namespace tape
