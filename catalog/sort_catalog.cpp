// The "Sort Directory" command. The sorted records go to a new file that takes the
// data file's place only when it is complete (data_file_exchange.h), so that an
// interruption leaves the whole old catalog or the whole new one.
#include <string>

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

void ReadNames(DataFile& data, SortTable& table) {
  Progress(13, 16, "Reading file into Sorting Array: ");
  for (uint32_t k = 0; !data.AtEnd(); ++k) {
    data.SeekRecord(k);
    SetEntryName(table[k], data.Read().name);
    table[k].record = static_cast<uint16_t>(k);
    Progress(46, 16, std::to_string(k + 1));
  }
}

bool SortNames(SortTable& table) {
  Progress(13, 19, "Performing Sort");
  Progress(13, 20, "Pass: ");
  Progress(13, 21, "Items in Pass: ");
  Progress(13, 22, "Shell-Sort Gap: ");
  SortProgress progress;
  progress.pass_started = [](uint16_t pass, uint32_t gap) {
    Progress(30, 20, RightAligned(std::to_string(pass), 5));
    Progress(30, 22, RightAligned(std::to_string(gap), 5));
  };
  progress.pass_ended = [](uint16_t swaps) {
    Progress(30, 21, RightAligned(std::to_string(swaps), 6));
  };
  return ShellSort(table, progress);
}

void DropDuplicates(DataFile& data, SortTable& table) {
  Progress(13, 19, "Removing Duplicate File");
  MarkDuplicates(table, [&data](uint16_t record) {
    data.SeekRecord(record);
    return !data.Read().description.empty();
  });
}

void WriteSorted(DataFile& data, const SortTable& table, std::string_view new_path) {
  DataFile sorted;
  sorted.CreateWorkFile(new_path);
  Progress(13, 19, "Writing Sort back to Disk");
  for (uint32_t k = 0; k < table.Count(); ++k) {
    Progress(30, 20, RightAligned(std::to_string(k), 5));
    if (IsDropped(table[k]) || table[k].record >= data.RecordCount()) continue;
    data.SeekRecord(table[k].record);
    CatalogRecord record = data.Read();
    record.name = EntryName(table[k]);
    sorted.Write(record);
  }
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
  ReadNames(data, table);
  data.Close();

  if (!SortNames(table)) return;

  Check(data.Open(data_path));
  DropDuplicates(data, table);
  WriteSorted(data, table, ExchangeFileFor(CurrentDataName));
  data.Close();
  ReplaceDataFile(CurrentDataName);
  LeaveEmptyWorkFile();
}

}  // namespace catalog
