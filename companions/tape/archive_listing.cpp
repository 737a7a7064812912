#include "companions/tape/archive_listing.h"

#include <archive.h>
#include <archive_entry.h>

#include <cerrno>
#include <map>
#include <string_view>
#include <utility>
#include <vector>

#include "companions/tape/member_handover.h"
#include "companions/tape/spill_file.h"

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

// "DIR/SUB" and "NAME" -> "DIR/SUB/NAME".
std::string FullPath(std::string_view directory, std::string_view name) {
  return directory.empty() ? std::string(name) : std::string(directory) + "/" + std::string(name);
}

// A size the header does not give (a zip member read as a stream) is counted.
bool CountSize(archive* reader, uint64_t& size) {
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

constexpr long kSizeOffset = 4;

bool WriteRecord(std::FILE* records, uint32_t directory, const Path& path, uint64_t size, std::time_t modified) {
  uint8_t head[kRecordHead];
  PutNumber(head, directory, 4);
  PutNumber(head + 4, size, 8);
  PutNumber(head + 12, static_cast<uint64_t>(modified), 8);
  PutNumber(head + 20, path.name.size(), 4);
  return std::fwrite(head, 1, sizeof head, records) == sizeof head &&
         std::fwrite(path.name.data(), 1, path.name.size(), records) == path.name.size();
}

// A hard link's record, written with size 0 until its target's size is known.
struct HardLink {
  std::string target;  // as PathAt gives it, joined
  uint64_t record = 0;  // where its record starts
};

// Where a regular file of the volume may be, when it is a member at all.
bool IsFileMember(archive_entry* entry) {
  const auto type = archive_entry_filetype(entry);
  if (type == AE_IFREG) return true;
  // A tar hard link carries no file type of its own.
  return type == 0 && archive_entry_hardlink(entry) != nullptr;
}

class VolumeWriter {
 public:
  explicit VolumeWriter(Volume& volume) : volume_(volume) {}

  bool Add(Path split, uint64_t size, std::time_t modified) {
    const uint32_t number = volume_.directories.Number(split.directory);
    if (!WriteRecord(volume_.records, number, split, size, modified)) return false;
    last_record_ = record_end_;
    record_end_ += kRecordHead + split.name.size();
    VolumeDirectory& directory = volume_.directories[number];
    ++directory.files;
    directory.name_bytes += split.name.size();
    ++volume_.file_count;
    return true;
  }

  void LinkLastTo(std::string target) { links_.push_back({std::move(target), last_record_}); }

  // Gives each hard link its target's size: one more pass over the records, made
  // only for a volume that has links.
  bool SettleLinks() {
    if (links_.empty()) return true;
    std::map<std::string, uint64_t, std::less<>> sizes;
    for (const HardLink& link : links_) sizes.emplace(link.target, 0);
    if (fseeko(volume_.records, 0, SEEK_SET) != 0) return false;
    FileRecord record;
    for (uint32_t i = 0; i < volume_.file_count; ++i) {
      if (!ReadRecord(volume_.records, record)) return false;
      const auto found = sizes.find(FullPath(volume_.directories[record.directory].path, record.name));
      if (found != sizes.end() && record.size > found->second) found->second = record.size;
    }
    for (const HardLink& link : links_) {
      uint8_t size[8];
      PutNumber(size, sizes[link.target], sizeof size);
      if (fseeko(volume_.records, static_cast<off_t>(link.record) + kSizeOffset, SEEK_SET) != 0 ||
          std::fwrite(size, 1, sizeof size, volume_.records) != sizeof size) {
        return false;
      }
    }
    return fseeko(volume_.records, 0, SEEK_END) == 0;
  }

 private:
  Volume& volume_;
  uint64_t record_end_ = 0;
  uint64_t last_record_ = 0;
  std::vector<HardLink> links_;
};

// Reads one member's header and size into the volume. kEnd at the archive's end and
// where its damage stops the listing (volume.damage says why).
enum class Member { kNext, kEnd, kWriteFailed };

Member ReadMember(archive* reader, VolumeWriter& writer, Volume& volume) {
  archive_entry* entry = nullptr;
  const int status = archive_read_next_header(reader, &entry);
  if (status == ARCHIVE_EOF) return Member::kEnd;
  if (status != ARCHIVE_OK && status != ARCHIVE_WARN) {
    volume.damage = ErrorOf(reader);
    return Member::kEnd;
  }
  const char* path = PathOf(entry);
  const bool listed = IsFileMember(entry) && path != nullptr;
  const Path split = listed ? PathAt(path) : Path{};
  const bool named = listed && !split.name.empty();
  const char* link = archive_entry_hardlink(entry);
  uint64_t size = static_cast<uint64_t>(archive_entry_size(entry));
  // A header that gives the size is listed before its data is passed over, as tar
  // lists a member whose data is cut short.
  const bool sized = archive_entry_size_is_set(entry) != 0;
  if (!sized && !CountSize(reader, size)) {
    volume.damage = ErrorOf(reader);
    return Member::kEnd;
  }
  HandOverMember(entry, size);
  if (named) {
    const std::time_t modified = archive_entry_mtime_is_set(entry) ? archive_entry_mtime(entry) : 0;
    if (!writer.Add(split, size, modified)) return Member::kWriteFailed;
    if (link != nullptr && size == 0) {
      const Path target = PathAt(link);
      writer.LinkLastTo(FullPath(target.directory, target.name));
    }
  }
  if (sized && archive_read_data_skip(reader) != ARCHIVE_OK) {
    volume.damage = ErrorOf(reader);
    return Member::kEnd;
  }
  return Member::kNext;
}

}  // namespace

Volume::~Volume() {
  if (records != nullptr) std::fclose(records);
  if (entries != nullptr) std::fclose(entries);
}

archive* NewArchiveReader() {
  archive* reader = archive_read_new();
  archive_read_support_filter_all(reader);
  for (const auto support : {archive_read_support_format_7zip, archive_read_support_format_ar,
                             archive_read_support_format_cab, archive_read_support_format_cpio,
                             archive_read_support_format_empty, archive_read_support_format_iso9660,
                             archive_read_support_format_lha, archive_read_support_format_rar,
                             archive_read_support_format_rar5, archive_read_support_format_tar,
                             archive_read_support_format_warc, archive_read_support_format_xar,
                             archive_read_support_format_zip}) {
    support(reader);
  }
  return reader;
}

archive* NewTarReader() {
  archive* reader = archive_read_new();
  archive_read_support_filter_all(reader);
  archive_read_support_format_tar(reader);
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
  BeginHandedOverVolume();
  VolumeWriter writer(volume);
  Member member = Member::kNext;
  while ((member = ReadMember(reader, writer, volume)) == Member::kNext) {
  }
  if (member == Member::kWriteFailed || !writer.SettleLinks() || std::fflush(volume.records) != 0) {
    error = "cannot write the temporary file for the listing";
    return false;
  }
  return true;
}

Opened OpenOutcome(archive* reader, int open_status, std::string& error) {
  if (open_status == ARCHIVE_OK) return Opened::kArchive;
  error = ErrorOf(reader);
  // The library's "unrecognized or invalid file format", which its public header
  // names only in a comment: EILSEQ where the platform has no EFTYPE.
  return archive_errno(reader) == EILSEQ ? Opened::kNoArchive : Opened::kUnreadable;
}

}  // namespace tape
