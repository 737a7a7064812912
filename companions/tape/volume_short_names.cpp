#include "companions/tape/volume_short_names.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "companions/tape/spill_file.h"

namespace tape {
namespace {

// A batch of directories is held whole: at most this many bytes of held records,
// unless one directory alone has more.
constexpr uint64_t kBatchBytes = 512 * 1024;
// The short names come back into archive order a stretch of this many files at a time.
constexpr uint32_t kStretchFiles = 16384;

// A volume record (archive_listing.cpp): directory (4), size (8), time (8), name
// length (4), the name.
constexpr std::size_t kRecordHead = 24;
// A held record: file number (4), directory (4), name length (4), the name.
constexpr std::size_t kHeldHead = 12;
// A short name dealt back: file number (4), the name (12).
constexpr std::size_t kSlotBytes = 4 + sizeof(ShortNameSlot);

uint64_t records_read = 0;

using File = std::unique_ptr<std::FILE, decltype(&std::fclose)>;

File TemporaryFile() { return File(std::tmpfile(), &std::fclose); }

struct VolumeRecord {
  uint8_t head[kRecordHead];
  std::string name;
  uint32_t directory() const { return static_cast<uint32_t>(NumberAt(head, 4)); }
};

bool ReadVolumeRecord(BlockReader& reader, VolumeRecord& record) {
  if (!reader.Read(record.head, kRecordHead)) return false;
  record.name.resize(NumberAt(record.head + 20, 4));
  ++records_read;
  return reader.Read(record.name.data(), record.name.size());
}

// The directories in batches, in the order of their first files; each batch's
// directories are numbered one after another.
struct Batches {
  std::vector<uint32_t> of_directory;
  std::vector<uint64_t> starts;            // where each batch's held records start; one more at the end
  std::vector<uint32_t> first_directories;  // each batch's first directory; one more at the end
};

Batches MakeBatches(const Volume& volume) {
  Batches batches;
  batches.of_directory.reserve(volume.directories.size());
  batches.starts.push_back(0);
  batches.first_directories.push_back(0);
  uint64_t end = 0;
  for (uint32_t number = 0; number < volume.directories.size(); ++number) {
    const VolumeDirectory& directory = volume.directories[number];
    const uint64_t bytes = directory.files * kHeldHead + directory.name_bytes;
    if (end > batches.starts.back() && end - batches.starts.back() + bytes > kBatchBytes) {
      batches.starts.push_back(end);
      batches.first_directories.push_back(number);
    }
    batches.of_directory.push_back(static_cast<uint32_t>(batches.starts.size() - 1));
    end += bytes;
  }
  batches.starts.push_back(end);
  batches.first_directories.push_back(volume.directories.size());
  return batches;
}

// Each file's name, with its number and directory, into its directory's batch.
bool DealOutNames(const Volume& volume, const Batches& batches, std::FILE* held) {
  std::vector<uint64_t> starts(batches.starts.begin(), batches.starts.end() - 1);
  RegionWriter writer(held, std::move(starts));
  BlockReader reader(volume.records, 0);
  VolumeRecord record;
  std::string bytes;
  for (uint32_t file = 0; file < volume.file_count; ++file) {
    if (!ReadVolumeRecord(reader, record) || record.directory() >= volume.directories.size()) return false;
    bytes.resize(kHeldHead);
    auto* head = reinterpret_cast<uint8_t*>(bytes.data());
    PutNumber(head, file, 4);
    PutNumber(head + 4, record.directory(), 4);
    PutNumber(head + 8, record.name.size(), 4);
    bytes += record.name;
    writer.Append(batches.of_directory[record.directory()], bytes);
  }
  return writer.Finish();
}

// A batch's names grouped by directory, each directory's in archive order, and
// the number of each name's file beside it.
struct HeldBatch {
  std::vector<uint64_t> starts;  // where each directory's names start; one more at the end
  std::vector<std::string_view> names;
  std::vector<uint32_t> files;
};

// Puts each held record in its place among its directory's, as the directories'
// counts of files tell; false when the records do not match those counts.
bool ParseBatch(const Volume& volume, uint32_t first, uint32_t end, std::string_view bytes, HeldBatch& batch) {
  batch.starts.assign(1, 0);
  for (uint32_t number = first; number < end; ++number) {
    batch.starts.push_back(batch.starts.back() + volume.directories[number].files);
  }
  std::vector<uint64_t> next(batch.starts.begin(), batch.starts.end() - 1);
  batch.names.resize(batch.starts.back());
  batch.files.resize(batch.starts.back());
  while (!bytes.empty()) {
    if (bytes.size() < kHeldHead) return false;
    const auto* head = reinterpret_cast<const uint8_t*>(bytes.data());
    const uint64_t length = NumberAt(head + 8, 4);
    const uint64_t directory = NumberAt(head + 4, 4);
    if (bytes.size() - kHeldHead < length || directory < first || directory >= end) return false;
    uint64_t& place = next[directory - first];
    if (place == batch.starts[directory - first + 1]) return false;
    batch.names[place] = bytes.substr(kHeldHead, length);
    batch.files[place] = static_cast<uint32_t>(NumberAt(head, 4));
    ++place;
    bytes.remove_prefix(kHeldHead + length);
    ++records_read;
  }
  for (std::size_t k = 0; k < next.size(); ++k) {
    if (next[k] != batch.starts[k + 1]) return false;
  }
  return true;
}

// Settles the directories of each batch and deals each file's short name out to
// the stretch of archive order that holds the file.
bool SettleBatches(const Volume& volume, const Batches& batches, std::FILE* held, std::FILE* slots) {
  std::vector<uint64_t> stretch_starts;
  for (uint64_t first = 0; first < volume.file_count; first += kStretchFiles) {
    stretch_starts.push_back(first * kSlotBytes);
  }
  RegionWriter writer(slots, std::move(stretch_starts));
  std::string bytes;
  HeldBatch batch;
  for (std::size_t b = 0; b + 1 < batches.starts.size(); ++b) {
    const uint64_t start = batches.starts[b];
    if (!ReadAt(held, start, batches.starts[b + 1] - start, bytes) ||
        !ParseBatch(volume, batches.first_directories[b], batches.first_directories[b + 1], bytes, batch)) {
      return false;
    }
    for (std::size_t d = 0; d + 1 < batch.starts.size(); ++d) {
      const std::span<const std::string_view> names(batch.names.data() + batch.starts[d],
                                                    batch.starts[d + 1] - batch.starts[d]);
      const std::vector<ShortNameSlot> short_names = ShortNameSlotsOfDirectory(names);
      for (std::size_t k = 0; k < names.size(); ++k) {
        const uint32_t file = batch.files[batch.starts[d] + k];
        char slot[kSlotBytes];
        PutNumber(reinterpret_cast<uint8_t*>(slot), file, 4);
        std::memcpy(slot + 4, short_names[k].data(), sizeof(ShortNameSlot));
        writer.Append(file / kStretchFiles, std::string_view(slot, sizeof slot));
      }
    }
  }
  return writer.Finish();
}

// The entries in archive order: each stretch's short names put in place, then the
// stretch's records read beside them.
bool JoinEntries(const Volume& volume, std::FILE* slots, std::FILE* entries) {
  BlockReader reader(volume.records, 0);
  VolumeRecord record;
  std::string bytes;
  std::vector<ShortNameSlot> stretch(kStretchFiles);
  std::string out;
  for (uint32_t first = 0; first < volume.file_count; first += kStretchFiles) {
    const uint32_t count = std::min(kStretchFiles, volume.file_count - first);
    if (!ReadAt(slots, uint64_t{first} * kSlotBytes, std::size_t{count} * kSlotBytes, bytes)) return false;
    for (uint32_t k = 0; k < count; ++k) {
      const auto* slot = reinterpret_cast<const uint8_t*>(bytes.data()) + k * kSlotBytes;
      const uint64_t file = NumberAt(slot, 4);
      if (file < first || file >= first + count) return false;
      std::memcpy(stretch[file - first].data(), slot + 4, sizeof(ShortNameSlot));
      ++records_read;
    }
    out.resize(std::size_t{count} * kEntryBytes);
    for (uint32_t k = 0; k < count; ++k) {
      if (!ReadVolumeRecord(reader, record)) return false;
      FileEntry entry;
      entry.directory = record.directory();
      entry.short_name = stretch[k];
      entry.size = NumberAt(record.head + 4, 8);
      entry.modified = static_cast<std::time_t>(NumberAt(record.head + 12, 8));
      PutEntry(entry, reinterpret_cast<uint8_t*>(out.data()) + k * kEntryBytes);
    }
    if (std::fwrite(out.data(), 1, out.size(), entries) != out.size()) return false;
  }
  return true;
}

}  // namespace

void PutEntry(const FileEntry& entry, uint8_t* bytes) {
  PutNumber(bytes, entry.directory, 4);
  std::memcpy(bytes + 4, entry.short_name.data(), entry.short_name.size());
  PutNumber(bytes + 16, entry.size, 8);
  PutNumber(bytes + 24, static_cast<uint64_t>(entry.modified), 8);
}

FileEntry EntryAt(const uint8_t* bytes) {
  FileEntry entry;
  entry.directory = static_cast<uint32_t>(NumberAt(bytes, 4));
  std::memcpy(entry.short_name.data(), bytes + 4, entry.short_name.size());
  entry.size = NumberAt(bytes + 16, 8);
  entry.modified = static_cast<std::time_t>(NumberAt(bytes + 24, 8));
  return entry;
}

bool WriteEntries(const Volume& volume, std::FILE* entries) {
  if (volume.file_count == 0) return true;
  if (std::fflush(volume.records) != 0) return false;
  const Batches batches = MakeBatches(volume);
  const File held = TemporaryFile();
  const File slots = TemporaryFile();
  return held != nullptr && slots != nullptr && DealOutNames(volume, batches, held.get()) &&
         SettleBatches(volume, batches, held.get(), slots.get()) && JoinEntries(volume, slots.get(), entries) &&
         std::fflush(entries) == 0;
}

bool SettleVolume(Volume& volume) {
  if (volume.entries != nullptr) return true;
  volume.entries = std::tmpfile();
  volume.entries_start = 0;
  return volume.entries != nullptr && WriteEntries(volume, volume.entries);
}

uint64_t RecordsReadBySettling() { return records_read; }

}  // namespace tape
