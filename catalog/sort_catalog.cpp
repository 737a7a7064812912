// The "Sort Directory" command and the sort of a logging pass. The sorted records go
// to a work file that takes the data file's place only when it is complete
// (data_file_exchange.h), so that an interruption leaves the whole old catalog or the
// whole new one. The data file is read once, whole, and the sorted records are
// written in blocks of many records.
#include <algorithm>
#include <array>
#include <charconv>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "catalog/sort_catalog.h"

#include "catalog/catalog_change.h"
#include "catalog/catalog_lock.h"
#include "catalog/commands.h"
#include "catalog/current_catalog.h"
#include "catalog/data_file_exchange.h"
#include "catalog/listing.h"
#include "catalog/messages.h"
#include "catalog/record_file.h"
#include "catalog/sort_table.h"
#include "machine/dos/files.h"
#include "platform/console.h"
#include "platform/screen.h"

namespace catalog {
namespace dos = machine::dos;
namespace {

constexpr std::string_view kLeftoverWorkFile = "VAULTIX.111";
constexpr std::string_view kTooManyToSort = "Error - More than 25,999 files, too many to sort!";

void Progress(int x, int y, std::string_view text) { platform::PutText(x, y, 14, 1, text); }

// A count right-aligned in a field of width (0: its own length).
void ProgressCount(int x, int y, uint32_t value, std::size_t width = 0) {
  std::array<char, 10> digits{};
  const char* end = std::to_chars(digits.data(), digits.data() + digits.size(), value).ptr;
  const auto size = static_cast<std::size_t>(end - digits.data());
  std::array<char, 16> text{};
  const std::size_t pad = width > size ? width - size : 0;
  std::fill_n(text.begin(), pad, ' ');
  std::copy(static_cast<const char*>(digits.data()), end, text.data() + pad);
  Progress(x, y, std::string_view(text.data(), pad + size));
}

// The record counts of the reading and writing loops are put into video memory for
// every 64th record and for the last. The screen is drawn from video memory only
// while the program writes to it or waits, never in between, so every drawing of
// the box shows the count of the record at hand, and the last one the final count.
constexpr uint32_t kRecordsPerCount = 64;
bool CountDue(uint32_t k, uint32_t count) { return k % kRecordsPerCount == 0 || k + 1 == count; }

constexpr uint32_t kFetchAhead = 16;

// The data file's records as read whole. Whether each has a description is kept
// apart as well: the duplicate rule asks it in the order of the names, which would
// otherwise reach into the records at random.
class Records {
 public:
  explicit Records(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {
    described_.resize(Count());
    for (uint32_t k = 0; k < Count(); ++k) {
      described_[k] = !TextIn(Bytes(k).subspan(kDescriptionOffset), kDescriptionRoom).empty();
    }
  }
  uint32_t Count() const { return static_cast<uint32_t>(bytes_.size() / kCatalogRecordSize); }
  std::span<const uint8_t, kCatalogRecordSize> Bytes(uint32_t k) const {
    return std::span<const uint8_t, kCatalogRecordSize>(bytes_.data() + std::size_t{k} * kCatalogRecordSize,
                                                        kCatalogRecordSize);
  }
  std::string_view Name(uint32_t k) const { return TextIn(Bytes(k).subspan(kNameOffset), kNameRoom); }
  void Prefetch(uint32_t k) const {
    if (k < Count()) __builtin_prefetch(bytes_.data() + std::size_t{k} * kCatalogRecordSize);
  }
  bool HasDescription(uint32_t k) const { return k < described_.size() && described_[k]; }

 private:
  std::vector<uint8_t> bytes_;
  std::vector<bool> described_;
};

void ReadNames(const Records& records, SortTable& table) {
  Progress(13, 16, "Reading file into Sorting Array: ");
  for (uint32_t k = 0; k < records.Count(); ++k) {
    SetEntryName(table[k], records.Name(k));
    SetEntryRecord(table[k], k);
    if (CountDue(k, records.Count())) ProgressCount(46, 16, k + 1);
  }
}

bool SortNames(SortTable& table) {
  Progress(13, 19, "Performing Sort");
  Progress(13, 20, "Pass: ");
  Progress(13, 21, "Items in Pass: ");
  Progress(13, 22, "Shell-Sort Gap: ");
  SortProgress progress;
  progress.pass_started = [](uint16_t pass, uint32_t position) {
    ProgressCount(30, 20, pass, 5);
    ProgressCount(30, 22, position, 5);
  };
  progress.pass_ended = [](uint32_t moves) {
    ProgressCount(30, 21, moves, 6);
  };
  return SortByName(table, progress);
}

void DropDuplicates(const Records& records, SortTable& table) {
  Progress(13, 19, "Removing Duplicate File");
  MarkDuplicates(table, [&records](uint32_t record) { return records.HasDescription(record); });
}

void WriteSorted(const Records& records, const SortTable& table, std::string_view new_path) {
  DataFile sorted;
  sorted.CreateWorkFile(new_path);
  Progress(13, 19, "Writing Sort back to Disk");
  RecordBlock block(sorted);
  for (uint32_t k = 0; k < table.Count(); ++k) {
    if (CountDue(k, table.Count())) ProgressCount(30, 20, k, 5);
    // The records are taken in the order of the names, all over the file's bytes:
    // asking for one some entries ahead lets it arrive while the others are copied.
    if (k + kFetchAhead < table.Count()) records.Prefetch(EntryRecord(table[k + kFetchAhead]));
    const uint32_t record = EntryRecord(table[k]);
    if (IsDropped(table[k]) || record >= records.Count()) continue;
    // The entry holds the record's own name, so the record goes back as it was read.
    block.Add(records.Bytes(record));
  }
  block.Flush();
  sorted.Commit();
  sorted.Close();
}

void Check(dos::Error error) {
  if (error != dos::Error::None) FileFailure(error);
}

void LeaveEmptyWorkFile() {
  const dos::Outcome<dos::Handle> created = dos::Create(kLeftoverWorkFile);
  if (!created.ok()) FileFailure(created.error);
  Check(dos::Close(created.value));
}

}  // namespace

SortOutcome SortDataFileInto(std::string_view data_path, std::string_view work_path) {
  platform::DrawPanel(10, 15, 60, 25, 14, 1, 4);
  platform::SetTextColour(0x1E);
  platform::HideCursor();

  DataFile data;
  if (data.Open(data_path) != dos::Error::None) {
    ShowError("Error - " + DataPath() + " not found!");
    return SortOutcome::kNotFound;
  }
  const uint32_t count = data.RecordCount();
  // A file past what a record number reaches holds more names than the sort takes,
  // whatever it holds.
  if (count > kMostSortEntries) {
    data.Close();
    ShowError(kTooManyToSort);
    return SortOutcome::kTooManyNames;
  }
  Progress(13, 16, "Allocating & Initializing Array");
  SortTable table(count);
  const Records records(data.ReadAll());
  ReadNames(records, table);
  data.Close();
  // Sorted, equal names lie side by side and the names that would remain are counted
  // in one walk; a catalog of too many is still refused before anything is written.
  const bool sorted = SortNames(table);
  if (DistinctNames(table) > kSortCapacity) {
    ShowError(kTooManyToSort);
    return SortOutcome::kTooManyNames;
  }
  if (!sorted) return SortOutcome::kNothingToSort;

  // Open again, as before the duplicate check: a catalog that went away stops here.
  Check(data.Open(data_path));
  data.Close();
  DropDuplicates(records, table);
  WriteSorted(records, table, work_path);
  LeaveEmptyWorkFile();
  return SortOutcome::kSorted;
}

void SortCatalog() {
  if (!EnsureDataFile()) return;
  const std::optional<dos::FileLock> lock = TakeCurrentCatalog();
  if (!lock) return;
  SetCatalogShareMode();
  const CatalogChange change(CurrentDataName);
  if (SortDataFileInto(DataPath(), WorkDataPath(CurrentDataName)) != SortOutcome::kSorted) return;
  ReplaceDataFile(CurrentDataName);
}

}  // namespace catalog
