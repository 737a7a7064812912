// The files of one volume, read with the archive library: names, sizes and times
// from the headers, the contents skipped wherever the format allows. The files go
// to a temporary file in archive order, so that a volume of any size holds only its
// directories in memory.
#pragma once

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

struct archive;

namespace tape {

struct VolumeDirectory {
  std::string path;          // "DIR/SUB" as stored, without "./" and slashes at the ends
  uint32_t files = 0;        // regular files directly in it
  uint64_t name_bytes = 0;   // the lengths of their names, added up
  uint32_t first_file = 0;   // the number (from 0, in archive order) of its first file
  uint64_t first_record = 0;  // where the record of its first file starts
  uint64_t end_record = 0;    // where the record after that of its last file starts
};

// A file of a volume as its record holds it.
struct FileRecord {
  uint32_t directory = 0;  // index into the volume's directories
  uint64_t size = 0;
  std::time_t modified = 0;
  std::string name;        // the base name as stored
};

struct Volume {
  std::string title;
  std::vector<VolumeDirectory> directories;  // in the order of their first files
  uint32_t file_count = 0;
  std::FILE* records = nullptr;  // a FileRecord for each regular file, in archive order

  Volume() = default;
  Volume(const Volume&) = delete;
  Volume& operator=(const Volume&) = delete;
  ~Volume();
};

// A reader for every archive format and compression the library knows.
archive* NewArchiveReader();

// Reads every header of an opened archive into the volume's records and directories.
// On failure, error holds the reason.
bool ListFiles(archive* reader, Volume& volume, std::string& error);
// The same after the archive's open, which returned open_status: a failed open
// lists nothing and gives its reason.
bool ListOpenedArchive(archive* reader, int open_status, Volume& volume, std::string& error);

// The record at the current place of the volume's records; false at their end.
bool ReadRecord(std::FILE* records, FileRecord& record);
// The bytes that a file's record takes.
uint64_t RecordBytes(const FileRecord& record);

}  // namespace tape
