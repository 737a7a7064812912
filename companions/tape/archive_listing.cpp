#include "companions/tape/archive_listing.h"

#include <archive.h>
#include <archive_entry.h>

#include <string_view>
#include <map>
#include <utility>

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

// A record: directory (4 bytes), size (8), time (8), name length (4), the name;
// numbers little-endian.
constexpr std::size_t kRecordHead = 24;

void PutNumber(uint8_t* place, uint64_t value, std::size_t bytes) {
  for (std::size_t i = 0; i < bytes; ++i) place[i] = static_cast<uint8_t>(value >> (8 * i));
}

uint64_t NumberAt(const uint8_t* place, std::size_t bytes) {
  uint64_t value = 0;
  for (std::size_t i = 0; i < bytes; ++i) value |= static_cast<uint64_t>(place[i]) << (8 * i);
  return value;
}

bool WriteRecord(std::FILE* records, uint32_t directory, const Path& path, uint64_t size, std::time_t modified) {
  uint8_t head[kRecordHead];
  PutNumber(head, directory, 4);
  PutNumber(head + 4, size, 8);
  PutNumber(head + 12, static_cast<uint64_t>(modified), 8);
  PutNumber(head + 20, path.name.size(), 4);
  return std::fwrite(head, 1, sizeof head, records) == sizeof head &&
         std::fwrite(path.name.data(), 1, path.name.size(), records) == path.name.size();
}

}  // namespace

Volume::~Volume() {
  if (records != nullptr) std::fclose(records);
}

archive* NewArchiveReader() {
  archive* reader = archive_read_new();
  archive_read_support_filter_all(reader);
  archive_read_support_format_all(reader);
  return reader;
}

bool ReadRecord(std::FILE* records, FileRecord& record) {
  uint8_t head[kRecordHead];
  if (std::fread(head, 1, sizeof head, records) != sizeof head) return false;
  record.directory = static_cast<uint32_t>(NumberAt(head, 4));
  record.size = NumberAt(head + 4, 8);
  record.modified = static_cast<std::time_t>(NumberAt(head + 12, 8));
  record.name.resize(NumberAt(head + 20, 4));
  return std::fread(record.name.data(), 1, record.name.size(), records) == record.name.size();
}

uint64_t RecordBytes(const FileRecord& record) { return kRecordHead + record.name.size(); }

bool ListFiles(archive* reader, Volume& volume, std::string& error) {
  if (volume.records == nullptr) volume.records = std::tmpfile();
  if (volume.records == nullptr) {
    error = "cannot make a temporary file for the listing";
    return false;
  }
  archive_entry* entry = nullptr;
  std::map<std::string, uint32_t, std::less<>> directory_numbers;
  uint64_t record_end = 0;
  for (;;) {
    const int status = archive_read_next_header(reader, &entry);
    if (status == ARCHIVE_EOF) break;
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
    if (added) {
      VolumeDirectory& directory = volume.directories.emplace_back();
      directory.path = std::move(split.directory);
      directory.first_file = volume.file_count;
      directory.first_record = record_end;
    }
    const std::time_t modified = archive_entry_mtime_is_set(entry) ? archive_entry_mtime(entry) : 0;
    if (!WriteRecord(volume.records, known->second, split, size, modified)) {
      error = "cannot write the temporary file for the listing";
      return false;
    }
    record_end += kRecordHead + split.name.size();
    VolumeDirectory& directory = volume.directories[known->second];
    ++directory.files;
    directory.name_bytes += split.name.size();
    directory.end_record = record_end;
    ++volume.file_count;
  }
  if (std::fflush(volume.records) != 0) {
    error = "cannot write the temporary file for the listing";
    return false;
  }
  return true;
}

bool ListOpenedArchive(archive* reader, int open_status, Volume& volume, std::string& error) {
  if (open_status != ARCHIVE_OK) {
    const char* text = archive_error_string(reader);
    error = text != nullptr ? text : "cannot open";
    return false;
  }
  return ListFiles(reader, volume, error);
}

}  // namespace tape
