#include "companions/tape/volume_short_names.h"

#include <algorithm>
#include <cstdint>
#include <span>
#include <string>

#include "companions/tape/short_names.h"

namespace tape {
namespace {

// What one round of settling holds at most, unless a single directory has more.
constexpr uint32_t kRoundFiles = 256;
constexpr uint64_t kRoundNameBytes = 16 * 1024;

// The directories [first, end) settled together.
struct Round {
  uint32_t first = 0;
  uint32_t end = 0;
};

Round NextRound(const Volume& volume, const std::vector<bool>& settled, uint32_t first) {
  const auto count = static_cast<uint32_t>(volume.directories.size());
  while (first < count && !settled[first]) ++first;
  Round round{first, first};
  uint32_t files = 0;
  uint64_t name_bytes = 0;
  while (round.end < count) {
    const VolumeDirectory& directory = volume.directories[round.end];
    if (settled[round.end]) {
      const bool full = files + directory.files > kRoundFiles || name_bytes + directory.name_bytes > kRoundNameBytes;
      if (round.end > round.first && full) break;
      files += directory.files;
      name_bytes += directory.name_bytes;
    }
    ++round.end;
  }
  return round;
}

struct HeldName {
  uint32_t directory;
  uint32_t file;  // its number in archive order
  uint32_t offset;  // into the round's names
  uint32_t size;
};

// The slots, written where each file's slot is; files that follow each other in a
// directory are written without a seek.
struct SlotWriter {
  std::FILE* slots;
  uint32_t next_file = UINT32_MAX;  // whose slot the file's place is at
};

bool WriteSlot(SlotWriter& writer, uint32_t file, const ShortNameSlot& slot) {
  const auto place = static_cast<off_t>(file) * static_cast<off_t>(kShortNameSlot);
  if (file != writer.next_file && fseeko(writer.slots, place, SEEK_SET) != 0) return false;
  writer.next_file = file + 1;
  return std::fwrite(slot.data(), 1, slot.size(), writer.slots) == slot.size();
}

// The names of one round's directories, read from their part of the records.
bool ReadRound(const Volume& volume, const std::vector<bool>& settled, Round round, std::string& names,
               std::vector<HeldName>& held) {
  const VolumeDirectory& first = volume.directories[round.first];
  uint64_t end = 0;
  uint64_t files = 0;
  uint64_t name_bytes = 0;
  for (uint32_t d = round.first; d < round.end; ++d) {
    if (!settled[d]) continue;
    end = std::max(end, volume.directories[d].end_record);
    files += volume.directories[d].files;
    name_bytes += volume.directories[d].name_bytes;
  }
  held.reserve(files);
  names.reserve(name_bytes);
  if (fseeko(volume.records, static_cast<off_t>(first.first_record), SEEK_SET) != 0) return false;
  FileRecord record;
  uint64_t place = first.first_record;
  for (uint32_t file = first.first_file; place < end; ++file) {
    if (!ReadRecord(volume.records, record)) return false;
    place += RecordBytes(record);
    if (record.directory < round.first || record.directory >= round.end || !settled[record.directory]) continue;
    held.push_back({record.directory, file, static_cast<uint32_t>(names.size()),
                    static_cast<uint32_t>(record.name.size())});
    names += record.name;
  }
  return true;
}

bool SettleRound(const Volume& volume, const std::vector<bool>& settled, Round round, SlotWriter& slots) {
  std::string names;
  std::vector<HeldName> held;
  if (!ReadRound(volume, settled, round, names, held)) return false;
  const auto by_directory = [](const HeldName& a, const HeldName& b) { return a.directory < b.directory; };
  // A round of one directory, or of directories whose files are not interleaved, is in order already.
  if (!std::is_sorted(held.begin(), held.end(), by_directory)) std::stable_sort(held.begin(), held.end(), by_directory);
  // The names and file numbers by directory, and where each directory's start; the
  // held records go before the short names are worked out.
  std::vector<std::string_view> held_names(held.size());
  std::vector<uint32_t> files(held.size());
  std::vector<std::size_t> starts;
  for (std::size_t k = 0; k < held.size(); ++k) {
    if (k == 0 || held[k].directory != held[k - 1].directory) starts.push_back(k);
    held_names[k] = std::string_view(names).substr(held[k].offset, held[k].size);
    files[k] = held[k].file;
  }
  starts.push_back(held.size());
  std::vector<HeldName>().swap(held);
  for (std::size_t d = 0; d + 1 < starts.size(); ++d) {
    const std::span<const std::string_view> directory_names(held_names.data() + starts[d], starts[d + 1] - starts[d]);
    const std::vector<ShortNameSlot> short_names = ShortNameSlotsOfDirectory(directory_names);
    for (std::size_t k = 0; k < short_names.size(); ++k) {
      if (!WriteSlot(slots, files[starts[d] + k], short_names[k])) return false;
    }
  }
  return true;
}

}  // namespace

bool WriteShortNames(const Volume& volume, const std::vector<bool>& settled, std::FILE* slots) {
  const auto count = static_cast<uint32_t>(volume.directories.size());
  SlotWriter writer{slots};
  for (Round round = NextRound(volume, settled, 0); round.first < count;
       round = NextRound(volume, settled, round.end)) {
    if (!SettleRound(volume, settled, round, writer)) return false;
  }
  return std::fflush(slots) == 0;
}

}  // namespace tape
