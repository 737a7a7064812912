// The files of one volume, read with the archive library: names, sizes and times
// from the headers, the contents skipped wherever the format allows.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

struct archive;

namespace tape {

struct Member {
  uint32_t directory = 0;  // index into the volume's directories
  std::string name;        // the base name as stored
  uint64_t size = 0;
  std::time_t modified = 0;
};

struct Volume {
  std::string title;
  std::vector<std::string> directories;  // "DIR/SUB" as stored, without "./" and slashes at the ends
  std::vector<Member> files;             // regular files in archive order; no directories
};

// A reader for every archive format and compression the library knows.
archive* NewArchiveReader();

// Reads every header of an opened archive into the volume's files and directories.
// On failure, error holds the reason.
bool ListFiles(archive* reader, Volume& volume, std::string& error);

}  // namespace tape
