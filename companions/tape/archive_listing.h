// The files of one volume, read with the archive library: names, sizes and times
// from the headers, the contents skipped wherever the format allows.
#pragma once

#include <cstdint>
#include <ctime>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

struct archive;

namespace tape {

// A file of a volume; its names are held by the volume, once each.
struct Member {
  uint32_t directory = 0;    // index into the volume's directories
  uint32_t name_offset = 0;  // the base name as stored, in the volume's names
  uint32_t name_size = 0;
  uint64_t size = 0;
  std::time_t modified = 0;
};

struct Volume {
  std::string title;
  std::vector<std::string> directories;  // "DIR/SUB" as stored, without "./" and slashes at the ends
  std::string names;                     // the base names of the files, one after another
  std::deque<Member> files;              // regular files in archive order; no directories

  std::string_view NameOf(const Member& file) const {
    return std::string_view(names).substr(file.name_offset, file.name_size);
  }
};

// A reader for every archive format and compression the library knows.
archive* NewArchiveReader();

// Reads every header of an opened archive into the volume's files and directories.
// On failure, error holds the reason.
bool ListFiles(archive* reader, Volume& volume, std::string& error);

}  // namespace tape
