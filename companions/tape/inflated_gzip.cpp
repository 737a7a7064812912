#include "companions/tape/inflated_gzip.h"

#include <archive.h>
#include <archive_entry.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

namespace tape {
namespace {

constexpr uint8_t kHeaderCrc = 0x02, kExtra = 0x04, kName = 0x08, kComment = 0x10;
constexpr std::size_t kMostHeader = 64 * 1024;

void AppendLittle(std::string& bytes, uint32_t value, int count) {
  for (int i = 0; i < count; ++i) bytes += static_cast<char>(value >> (8 * i) & 0xFF);
}

// A zip local header of one member "x", deflated, its CRC and sizes after its data.
std::string LocalHeader() {
  std::string head("PK\x03\x04", 4);
  AppendLittle(head, 20, 2);    // the version needed
  AppendLittle(head, 0x08, 2);  // the sizes follow the data
  AppendLittle(head, 8, 2);     // deflated
  AppendLittle(head, 0, 2);     // time
  AppendLittle(head, 0x21, 2);  // date: 1980-01-01
  AppendLittle(head, 0, 4);     // CRC
  AppendLittle(head, 0, 4);     // compressed size
  AppendLittle(head, 0, 4);     // size
  AppendLittle(head, 1, 2);     // name length
  AppendLittle(head, 0, 2);     // extra field length
  return head + "x";
}

// Where the deflate data of a gzip file starts, from its first bytes; 0 when they
// are no gzip header.
std::size_t DeflateStart(const uint8_t* bytes, std::size_t size) {
  if (size < 10 || bytes[0] != 0x1F || bytes[1] != 0x8B || bytes[2] != 8) return 0;
  const uint8_t flags = bytes[3];
  std::size_t at = 10;
  if (flags & kExtra) at = at + 2 <= size ? at + 2 + (bytes[at] | bytes[at + 1] << 8) : size + 1;
  for (const uint8_t text : {kName, kComment}) {
    if (!(flags & text)) continue;
    while (at < size && bytes[at] != 0) ++at;
    ++at;
  }
  if (flags & kHeaderCrc) at += 2;
  return at <= size ? at : 0;
}

}  // namespace

bool IsGzipFile(const std::string& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  uint8_t magic[3];
  const bool gzip = read(fd, magic, sizeof magic) == 3 && magic[0] == 0x1F && magic[1] == 0x8B && magic[2] == 8;
  close(fd);
  return gzip;
}

InflatedGzip::~InflatedGzip() {
  if (zip_ != nullptr) archive_read_free(zip_);
  if (fd_ >= 0) close(fd_);
}

ssize_t InflatedGzip::ReadCompressed(archive* reader, void* data, const void** buffer) {
  auto& source = *static_cast<InflatedGzip*>(data);
  if (!source.head_given_) {
    source.head_given_ = true;
    *buffer = source.head_.data();
    return static_cast<ssize_t>(source.head_.size());
  }
  // Small pieces: a break in the data costs what one piece inflates to at most.
  const ssize_t got = read(source.fd_, source.piece_.data(), source.piece_.size());
  if (got < 0) archive_set_error(reader, errno, "read error: %s", std::strerror(errno));
  *buffer = source.piece_.data();
  return got;
}

// The zip member's data as far as it inflates; its end or its damage is the end.
ssize_t InflatedGzip::ReadInflated(archive*, void* data, const void** buffer) {
  auto& source = *static_cast<InflatedGzip*>(data);
  const void* block = nullptr;
  std::size_t size = 0;
  la_int64_t offset = 0;
  while (archive_read_data_block(source.zip_, &block, &size, &offset) == ARCHIVE_OK) {
    if (size == 0) continue;
    *buffer = block;
    return static_cast<ssize_t>(size);
  }
  return 0;
}

int InflatedGzip::OpenReader(const std::string& path, archive* reader) {
  fd_ = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  std::vector<uint8_t> first(kMostHeader);
  const ssize_t got = fd_ < 0 ? -1 : read(fd_, first.data(), first.size());
  const std::size_t start = got > 0 ? DeflateStart(first.data(), static_cast<std::size_t>(got)) : 0;
  if (start == 0 || lseek(fd_, static_cast<off_t>(start), SEEK_SET) < 0) {
    archive_set_error(reader, EILSEQ, "not a gzip file");
    return ARCHIVE_FATAL;
  }
  head_ = LocalHeader();
  zip_ = archive_read_new();
  archive_read_support_format_zip_streamable(zip_);
  archive_entry* entry = nullptr;
  if (archive_read_open(zip_, this, nullptr, ReadCompressed, nullptr) != ARCHIVE_OK ||
      archive_read_next_header(zip_, &entry) != ARCHIVE_OK) {
    archive_set_error(reader, EIO, "cannot inflate the gzip file");
    return ARCHIVE_FATAL;
  }
  return archive_read_open(reader, this, nullptr, ReadInflated, nullptr);
}

}  // namespace tape
