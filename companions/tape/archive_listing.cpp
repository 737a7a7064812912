#include "companions/tape/archive_listing.h"

#include <archive.h>
#include <archive_entry.h>

#include <string_view>
#include <unordered_map>

namespace tape {
namespace {

struct Path {
  std::string directory;
  std::string name;
};

// "./a//b/c.txt" -> directory "a/b", name "c.txt".
Path PathAt(std::string_view path) {
  std::string clean;
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    const std::string_view part = path.substr(start, end - start);
    if (!part.empty() && part != ".") {
      if (!clean.empty()) clean += '/';
      clean += part;
    }
    start = end + 1;
  }
  Path split;
  const std::size_t slash = clean.rfind('/');
  if (slash == std::string::npos) {
    split.name = clean;
  } else {
    split.directory = clean.substr(0, slash);
    split.name = clean.substr(slash + 1);
  }
  return split;
}

const char* PathOf(archive_entry* entry) {
  const char* path = archive_entry_pathname(entry);
  return path != nullptr ? path : archive_entry_pathname_utf8(entry);
}

// A size the header does not give (a zip member read as a stream) is counted.
bool ReadSize(archive* reader, archive_entry* entry, uint64_t& size) {
  if (archive_entry_size_is_set(entry)) {
    size = static_cast<uint64_t>(archive_entry_size(entry));
    return archive_read_data_skip(reader) == ARCHIVE_OK;
  }
  size = 0;
  const void* block = nullptr;
  std::size_t length = 0;
  la_int64_t offset = 0;
  int status = ARCHIVE_OK;
  while ((status = archive_read_data_block(reader, &block, &length, &offset)) == ARCHIVE_OK) {
    size = static_cast<uint64_t>(offset) + length;
  }
  return status == ARCHIVE_EOF;
}

std::string ErrorOf(archive* reader) {
  const char* text = archive_error_string(reader);
  return text != nullptr ? text : "unreadable archive";
}

}  // namespace

archive* NewArchiveReader() {
  archive* reader = archive_read_new();
  archive_read_support_filter_all(reader);
  archive_read_support_format_all(reader);
  return reader;
}

bool ListFiles(archive* reader, Volume& volume, std::string& error) {
  archive_entry* entry = nullptr;
  std::unordered_map<std::string, uint32_t> directory_numbers;
  for (;;) {
    const int status = archive_read_next_header(reader, &entry);
    if (status == ARCHIVE_EOF) return true;
    if (status != ARCHIVE_OK && status != ARCHIVE_WARN) {
      error = ErrorOf(reader);
      return false;
    }
    const char* path = PathOf(entry);
    const bool listed = archive_entry_filetype(entry) == AE_IFREG && path != nullptr;
    Path split = listed ? PathAt(path) : Path{};
    uint64_t size = 0;
    if (!ReadSize(reader, entry, size)) {
      error = ErrorOf(reader);
      return false;
    }
    if (!listed || split.name.empty()) continue;
    const auto [known, added] =
        directory_numbers.try_emplace(split.directory, static_cast<uint32_t>(volume.directories.size()));
    if (added) volume.directories.push_back(std::move(split.directory));
    Member member;
    member.directory = known->second;
    member.name_offset = static_cast<uint32_t>(volume.names.size());
    member.name_size = static_cast<uint32_t>(split.name.size());
    volume.names += split.name;
    member.size = size;
    member.modified = archive_entry_mtime_is_set(entry) ? archive_entry_mtime(entry) : 0;
    volume.files.push_back(std::move(member));
  }
}

}  // namespace tape
