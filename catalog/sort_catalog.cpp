// The "Sort Directory" command. The sorted records go to a new file that takes the
// data file's place only when it is complete (data_file_exchange.h), so that an
// interruption leaves the whole old catalog or the whole new one. The data file is
// read once, whole, and the sorted records are written in blocks of many records.
#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <span>
#include <string>
#include <utility>
#include <vector>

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

void Progress(int x, int y, std::string_view text) { platform::PutText(x, y, 14, 1, text); }

// A count right-aligned in a field of width (0: its own length), drawn for every
// record of the reading and writing loops. Counting up by one changes only the last
// digits, so only the characters that differ from the text already shown are
// written: the screen holds the same text after every step as if it were all drawn.
class ProgressCount {
 public:
  ProgressCount(int x, int y, std::size_t width = 0) : x_(x), y_(y), width_(width) {}

  void Show(uint32_t value) {
    if (size_ > 0 && value == value_ + 1 && CountUp()) {
      value_ = value;
      return;
    }
    value_ = value;
    std::array<char, 10> digits{};
    const char* end = std::to_chars(digits.data(), digits.data() + digits.size(), value).ptr;
    const auto length = static_cast<std::size_t>(end - digits.data());
    const std::size_t pad = width_ > length ? width_ - length : 0;
    std::fill_n(text_.begin(), pad, ' ');
    std::copy(static_cast<const char*>(digits.data()), end, text_.data() + pad);
    size_ = pad + length;
    Draw(0);
  }

 private:
  // Adds one to the text in place and draws what changed; false when the number
  // needs one more character than the text has.
  bool CountUp() {
    std::size_t at = size_;
    while (at > 0 && text_[at - 1] == '9') text_[--at] = '0';
    if (at > 0 && text_[at - 1] == ' ') {
      text_[at - 1] = '1';
    } else if (at > 0) {
      ++text_[at - 1];
    } else {
      return false;
    }
    Draw(at - 1);
    return true;
  }

  void Draw(std::size_t from) {
    Progress(x_ + static_cast<int>(from), y_, std::string_view(text_.data() + from, size_ - from));
  }

  int x_, y_;
  std::size_t width_;
  std::array<char, 16> text_{};
  std::size_t size_ = 0;
  uint32_t value_ = 0;
};

constexpr uint32_t kRecordsPerWrite = 1024;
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
  ProgressCount count(46, 16);
  for (uint32_t k = 0; k < records.Count(); ++k) {
    SetEntryName(table[k], records.Name(k));
    SetEntryRecord(table[k], static_cast<uint16_t>(k));
    count.Show(k + 1);
  }
}

bool SortNames(SortTable& table) {
  Progress(13, 19, "Performing Sort");
  Progress(13, 20, "Pass: ");
  Progress(13, 21, "Items in Pass: ");
  Progress(13, 22, "Shell-Sort Gap: ");
  SortProgress progress;
  progress.pass_started = [](uint16_t pass, uint32_t gap) {
    ProgressCount(30, 20, 5).Show(pass);
    ProgressCount(30, 22, 5).Show(gap);
  };
  progress.pass_ended = [](uint16_t swaps) {
    ProgressCount(30, 21, 6).Show(swaps);
  };
  return ShellSort(table, progress);
}

void DropDuplicates(const Records& records, SortTable& table) {
  Progress(13, 19, "Removing Duplicate File");
  MarkDuplicates(table, [&records](uint16_t record) { return records.HasDescription(record); });
}

void WriteSorted(const Records& records, const SortTable& table, std::string_view new_path) {
  DataFile sorted;
  sorted.CreateWorkFile(new_path);
  Progress(13, 19, "Writing Sort back to Disk");
  std::vector<uint8_t> block(kRecordsPerWrite * kCatalogRecordSize);
  std::size_t filled = 0;
  ProgressCount count(30, 20, 5);
  for (uint32_t k = 0; k < table.Count(); ++k) {
    count.Show(k);
    // The records are taken in the order of the names, all over the file's bytes:
    // asking for one some entries ahead lets it arrive while the others are copied.
    if (k + kFetchAhead < table.Count()) records.Prefetch(EntryRecord(table[k + kFetchAhead]));
    const uint16_t record = EntryRecord(table[k]);
    if (IsDropped(table[k]) || record >= records.Count()) continue;
    // The entry holds the record's own name, so the record goes back as it was read.
    std::memcpy(block.data() + filled, records.Bytes(record).data(), kCatalogRecordSize);
    filled += kCatalogRecordSize;
    if (filled == block.size()) {
      sorted.WriteMany(block);
      filled = 0;
    }
  }
  sorted.WriteMany(std::span<const uint8_t>(block).first(filled));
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

void SortCatalog() {
  if (!EnsureDataFile()) return;
  SetShareMode(2, 4);
  platform::DrawPanel(10, 15, 60, 25, 14, 1, 4);
  platform::SetTextColour(0x1E);
  platform::HideCursor();

  const std::string data_path = CurrentDataName + ".DTA";
  DataFile data;
  if (data.Open(data_path) != dos::Error::None) {
    ShowError("Error - " + CurrentDataName + ".DTA not found!");
    return;
  }
  const uint32_t count = data.RecordCount();
  if (count > kSortCapacity) {
    data.Close();
    ShowError("Error - More than 25,999 files, too many to sort!");
    return;
  }
  Progress(13, 16, "Allocating & Initializing Array");
  SortTable table(count);
  const Records records(data.ReadAll());
  ReadNames(records, table);
  data.Close();

  if (!SortNames(table)) return;

  // Open again, as before the duplicate check: a catalog that went away stops here.
  Check(data.Open(data_path));
  DropDuplicates(records, table);
  WriteSorted(records, table, ExchangeFileFor(CurrentDataName));
  data.Close();
  ReplaceDataFile(CurrentDataName);
  LeaveEmptyWorkFile();
}

}  // namespace catalog
