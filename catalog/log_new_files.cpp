// The "Log New Files" command: the catalog chosen, the tape's listing captured and
// converted, the listing removed, the catalog sorted. The conversion and the sort
// work on a copy of the catalog, which takes the catalog's place when the pass is
// complete (data_file_exchange.h): a pass ended at any moment leaves the catalog as
// it was or as the whole pass made it.
#include <optional>
#include <string>
#include <vector>

#include "catalog/catalog_change.h"
#include "catalog/catalog_lock.h"
#include "catalog/commands.h"
#include "catalog/current_catalog.h"
#include "catalog/data_file_exchange.h"
#include "catalog/listing.h"
#include "catalog/listing_conversion.h"
#include "catalog/messages.h"
#include "catalog/path_index_pass.h"
#include "catalog/record_file.h"
#include "catalog/sort_catalog.h"
#include "catalog/tape_batches.h"
#include "catalog/tape_driver.h"
#include "catalog/writable_catalog.h"
#include "machine/dos/environment.h"
#include "machine/dos/files.h"
#include "machine/process/child.h"
#include "platform/console.h"
#include "platform/screen.h"

namespace catalog {
namespace {

constexpr std::string_view kRemovalBatch = "TAPE1.BAT";
constexpr uint16_t kListingRemovalMemory = 455;  // KB swapped out for TAPE1.BAT

// The index file's record number of the last title met, for the whole program run.
uint32_t current_volume = 0;

bool ConfirmLogging() {
  platform::DrawPanel(16, 7, 40, 16, 15, 1, 4);
  if (HasCommandLineParameter()) return true;
  platform::AskChoice(19, 10, "Log new files? ", "^No_ Yes", SearchChoice);
  return SearchChoice != 1;
}

// The work copy of the catalog: the data file's records, and the index file where
// there is one (a missing one is made by the first title).
template <typename File>
void CopyIntoWorkFile(const std::string& path, const std::string& work_path, bool always) {
  File original;
  std::vector<uint8_t> records;
  // Only a missing file starts the work copy empty: one that is there but cannot be
  // read would give a catalog of the new tape alone.
  const machine::dos::Error opened = original.Open(path);
  if (opened != machine::dos::Error::None && opened != machine::dos::Error::FileNotFound) FileFailure(opened);
  const bool exists = opened == machine::dos::Error::None;
  if (exists) {
    records = original.ReadAll();
    original.Close();
  }
  if (!exists && !always) return;
  File work;
  work.CreateWorkFile(work_path);
  work.WriteMany(records);
  work.Close();
}

void MakeWorkCopy() {
  CopyIntoWorkFile<DataFile>(DataPath(), WorkDataPath(CurrentDataName), true);
  CopyIntoWorkFile<IndexFile>(IndexPath(), WorkIndexPath(CurrentDataName), false);
}

// Returns the number of records the listing added (the count on the screen is
// 16 bits and wraps); nothing when a volume lies past those a record can name.
std::optional<uint32_t> ConvertIntoWorkCopy(ListingFile& listing) {
  MakeWorkCopy();
  DataFile data;
  if (data.Open(WorkDataPath(CurrentDataName)) != machine::dos::Error::None) {
    FileFailure(machine::dos::Error::FileNotFound);
  }
  const uint32_t before = data.RecordCount();
  data.SeekRecord(before);
  platform::DrawPanel(10, 10, 60, 22, 4, 0, 4);
  platform::HideCursor();
  platform::PutText(11, 16, 14, 0, "                  Please Wait....");
  platform::PutText(11, 17, 14, 0, "                 Converting Data...");
  const std::string index_path = WorkIndexPath(CurrentDataName);
  ConversionTarget target{data, index_path, current_volume,
                          [](uint16_t count, std::string_view name) {
                            platform::PutText(28, 20, 14, 0, "Total Files: " + std::to_string(count));
                            platform::PutText(28, 19, 14, 0, RightAligned(name, 12));
                          }};
  const bool refused = ConvertListing(listing, target).too_many_volumes;
  listing.Close();
  const uint32_t logged = data.RecordCount() - before;
  data.Close();
  if (refused) return std::nullopt;
  return logged;
}

// A tape whose volumes the records could not name: the work copy and the listing go,
// and the catalog stays as it was.
void RefuseTooManyVolumes() {
  SettleCatalog(CurrentDataName);
  machine::dos::IgnoreError(machine::dos::Delete(kListingFile));
  ShowError("Error - More than 65,536 volumes, too many for one catalog!");
}

// Removes the listing and the batch itself, running the interpreter directly.
void RemoveListingDirectly() {
  WriteBatch(kRemovalBatch, SelfRemovingListingBatch());
  const std::optional<std::string> interpreter = machine::dos::GetEnvironment("COMSPEC");
  if (interpreter) machine::RunChild(*interpreter, {"/CTAPE1.BAT"});
}

// The catalog this program's to change and writable, and no listing of an earlier
// run left to be taken for this tape's; otherwise the message is shown, the tape is
// not read and nothing is held.
std::optional<machine::dos::FileLock> TakeCatalogToLog() {
  SetCatalogShareMode();
  MakeOwnDirectoryFor(CurrentDataName);
  std::optional<machine::dos::FileLock> lock = TakeCurrentCatalog();
  if (!lock) return std::nullopt;
  if (const std::optional<std::string> problem = CatalogWriteProblem(CurrentDataName)) {
    ShowError(*problem);
    return std::nullopt;
  }
  if (!lock->held()) {
    ShowError("Error - Can't create " + CatalogLockPath(CurrentDataName) + "!");
    return std::nullopt;
  }
  if (!RemoveEarlierListings()) return std::nullopt;
  return lock;
}

void RedrawBottomBox() {
  platform::ShadeRegion(1, 1, 80, 25, 0x0A, 0x0C, 255);
  platform::DrawPanel(1, 20, 80, 24, 1, 3, 3);
  platform::PutText(29, 21, 1, 3, "Quenmark");
  platform::HideCursor();
}

}  // namespace

bool LogNewFiles() {
  platform::PutTextCentred(3, 15, 4, "Choose tape data file or type in new name");
  const bool chosen = SelectDataFile();
  platform::HideCursor();
  if (!chosen || !ConfirmLogging()) return false;
  const std::optional<machine::dos::FileLock> work_files = TakeTapeWorkFiles();
  if (!work_files) return false;
  const std::optional<machine::dos::FileLock> catalog = TakeCatalogToLog();
  if (!catalog) return false;

  platform::SetTextWindow(1, 1, 80, 25);
  platform::SetTextColour(0x00);
  platform::ClearScreen();
  platform::MoveCursor(22, 10);
  // From the path index's work copy on, made while the tape is read, however the
  // pass ends, no work file of it stays.
  const CatalogChange change(CurrentDataName);
  if (CaptureTapeListing() == CaptureEnd::kStopPass) return false;

  SetCatalogShareMode();
  ListingFile listing;
  if (listing.Open(kListingFile) != machine::dos::Error::None) {
    ShowError("Error - Tape Backup program not found!");
    return false;
  }
  const std::optional<uint32_t> logged = ConvertIntoWorkCopy(listing);
  if (!logged) {
    RefuseTooManyVolumes();
    return false;
  }

  // Ended here through the hot key, the pass has changed nothing.
  WriteBatch(kRemovalBatch, ListingRemovalBatch());
  SwapRunBatch("temp3$$.$$$", kRemovalBatch, kListingRemovalMemory);

  platform::PutText(26, 12, 14, 0, "Sorting");
  SetCatalogShareMode();
  // Sorted or not (a catalog of more names than the sort holds stays as logged),
  // the work copy is the pass's catalog.
  const std::string work_data = WorkDataPath(CurrentDataName);
  if (SortDataFileInto(work_data, work_data) == SortOutcome::kNotFound) return false;
  if (const std::optional<std::string> problem = FinishPathIndex()) {
    ShowError(*problem);
    return false;
  }
  CommitCatalogChange(CurrentDataName);

  platform::RestoreCapture(1);
  platform::SetTextWindow(1, 1, 80, 25);
  platform::SetTextColour(0x44);
  RemoveListingDirectly();
  RedrawBottomBox();
  RefreshMainMenu();
  return *logged > 0;
}

}  // namespace catalog
