#include "companions/tape/volume_label.h"

#include <archive.h>

#include <memory>

#include "companions/tape/inflated_gzip.h"

namespace tape {
namespace {

constexpr std::size_t kNameLength = 100;
constexpr std::size_t kChecksumOffset = 148;
constexpr std::size_t kChecksumLength = 8;
constexpr std::size_t kTypeOffset = 156;

using ArchivePtr = std::unique_ptr<archive, decltype(&archive_read_free)>;

std::optional<uint32_t> StoredChecksum(std::span<const uint8_t> block) {
  uint32_t value = 0;
  bool any_digit = false;
  for (std::size_t i = kChecksumOffset; i < kChecksumOffset + kChecksumLength; ++i) {
    const uint8_t c = block[i];
    if (c == ' ' && !any_digit) continue;
    if (c == ' ' || c == 0) break;
    if (c < '0' || c > '7') return std::nullopt;
    value = value * 8 + (c - '0');
    any_digit = true;
  }
  if (!any_digit) return std::nullopt;
  return value;
}

// The checksum counts the checksum field as blanks; old writers summed signed bytes.
bool ChecksumMatches(std::span<const uint8_t> block) {
  const auto stored = StoredChecksum(block);
  if (!stored) return false;
  uint32_t sum = 0;
  int32_t signed_sum = 0;
  for (std::size_t i = 0; i < kTarBlock; ++i) {
    const bool in_field = i >= kChecksumOffset && i < kChecksumOffset + kChecksumLength;
    const uint8_t c = in_field ? uint8_t{' '} : block[i];
    sum += c;
    signed_sum += static_cast<int8_t>(c);
  }
  return *stored == sum || static_cast<int32_t>(*stored) == signed_sum;
}

ArchivePtr RawReader() {
  ArchivePtr reader(archive_read_new(), &archive_read_free);
  archive_read_support_filter_all(reader.get());
  archive_read_support_format_raw(reader.get());
  return reader;
}

LabelSearch LabelOfOpenedStream(archive* reader) {
  archive_entry* entry = nullptr;
  if (archive_read_next_header(reader, &entry) != ARCHIVE_OK) return {};
  uint8_t block[kTarBlock];
  std::size_t have = 0;
  while (have < kTarBlock) {
    const la_ssize_t got = archive_read_data(reader, block + have, kTarBlock - have);
    if (got <= 0) return {};
    have += static_cast<std::size_t>(got);
  }
  return {true, LabelOfHeader(block)};
}

}  // namespace

std::optional<std::string> LabelOfHeader(std::span<const uint8_t> block) {
  if (block.size() < kTarBlock || block[kTypeOffset] != 'V' || !ChecksumMatches(block)) return std::nullopt;
  std::size_t length = 0;
  while (length < kNameLength && block[length] != 0) ++length;
  return std::string(block.begin(), block.begin() + static_cast<std::ptrdiff_t>(length));
}

std::optional<std::string> LabelOfArchiveFile(const std::string& host_path) {
  ArchivePtr reader = RawReader();
  if (archive_read_open_filename(reader.get(), host_path.c_str(), 16384) != ARCHIVE_OK) return std::nullopt;
  return LabelOfOpenedStream(reader.get()).label;
}

std::optional<std::string> LabelOfInflatedGzip(const std::string& host_path) {
  InflatedGzip source;
  ArchivePtr reader(archive_read_new(), &archive_read_free);
  archive_read_support_format_raw(reader.get());
  if (source.OpenReader(host_path, reader.get()) != ARCHIVE_OK) return std::nullopt;
  return LabelOfOpenedStream(reader.get()).label;
}

LabelSearch SearchLabel(std::span<const uint8_t> first_bytes) {
  ArchivePtr reader = RawReader();
  if (archive_read_open_memory(reader.get(), first_bytes.data(), first_bytes.size()) != ARCHIVE_OK) return {};
  return LabelOfOpenedStream(reader.get());
}

}  // namespace tape
