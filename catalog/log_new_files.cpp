// The "Log New Files" command: the catalog chosen, the tape's listing captured and
// converted, the listing removed, the catalog sorted.
#include <string>

#include "catalog/commands.h"
#include "catalog/current_catalog.h"
#include "catalog/listing.h"
#include "catalog/listing_conversion.h"
#include "catalog/messages.h"
#include "catalog/record_file.h"
#include "catalog/tape_batches.h"
#include "catalog/tape_driver.h"
#include "catalog/writable_catalog.h"
#include "machine/dos/environment.h"
#include "machine/process/child.h"
#include "platform/console.h"
#include "platform/screen.h"

namespace catalog {
namespace {

constexpr std::string_view kRemovalBatch = "TAPE1.BAT";

// The index file's record number of the last title met, for the whole program run.
uint32_t current_volume = 0;

bool ConfirmLogging() {
  platform::DrawPanel(16, 7, 40, 16, 15, 1, 4);
  if (HasCommandLineParameter()) return true;
  platform::AskChoice(19, 10, "Log new files? ", "^No_ Yes", SearchChoice);
  return SearchChoice != 1;
}

void OpenForAppending(DataFile& data, const std::string& path) {
  if (data.Open(path) != machine::dos::Error::None) {
    data.Create(path);
    return;
  }
  data.SeekRecord(data.RecordCount());
}

void ConvertIntoCatalog(ListingFile& listing) {
  DataFile data;
  OpenForAppending(data, CurrentDataName + ".DTA");
  platform::DrawPanel(10, 10, 60, 22, 4, 0, 4);
  platform::HideCursor();
  platform::PutText(11, 16, 14, 0, "                  Please Wait....");
  platform::PutText(11, 17, 14, 0, "                 Converting Data...");
  const std::string index_path = CurrentDataName + ".IND";
  ConversionTarget target{data, index_path, current_volume,
                          [](uint16_t count, std::string_view name) {
                            platform::PutText(28, 20, 14, 0, "Total Files: " + std::to_string(count));
                            platform::PutText(28, 19, 14, 0, RightAligned(name, 12));
                          }};
  ConvertListing(listing, target);
  listing.Close();
  data.Close();
}

// Removes the listing and the batch itself, running the interpreter directly.
void RemoveListingDirectly() {
  WriteBatch(kRemovalBatch, SelfRemovingListingBatch());
  const std::optional<std::string> interpreter = machine::dos::GetEnvironment("COMSPEC");
  if (interpreter) machine::RunChild(*interpreter, {"/CTAPE1.BAT"});
}

// The catalog can be written and no listing of an earlier run is left to be taken
// for this tape's; otherwise the message is shown and the tape is not read.
bool ReadyToLog() {
  SetShareMode(2, 4);
  if (const std::optional<std::string> problem = CatalogWriteProblem(CurrentDataName)) {
    ShowError(*problem);
    return false;
  }
  return RemoveEarlierListings();
}

void RedrawBottomBox() {
  platform::ShadeRegion(1, 1, 80, 25, 0x0A, 0x0C, 255);
  platform::DrawPanel(1, 20, 80, 24, 1, 3, 3);
  platform::PutText(29, 21, 1, 3, "Quenmark");
  platform::HideCursor();
}

}  // namespace

void LogNewFiles() {
  platform::PutTextCentred(3, 15, 4, "Choose tape data file or type in new name");
  const bool chosen = SelectDataFile();
  platform::HideCursor();
  if (!chosen) return;
  if (!ConfirmLogging() || !ReadyToLog()) return;

  platform::SetTextWindow(1, 1, 80, 25);
  platform::SetTextColour(0x00);
  platform::ClearScreen();
  platform::MoveCursor(22, 10);
  if (!CaptureTapeListing()) return;

  SetShareMode(2, 4);
  ListingFile listing;
  if (listing.Open(kListingFile) != machine::dos::Error::None) {
    ShowError("Error - Tape Backup program not found!");
    return;
  }
  ConvertIntoCatalog(listing);

  WriteBatch(kRemovalBatch, ListingRemovalBatch());
  SwapRunBatch("temp3$$.$$$", 455, kRemovalBatch);

  platform::PutText(26, 12, 14, 0, "Sorting");
  SetShareMode(2, 4);
  SortCatalog();

  platform::RestoreCapture(1);
  platform::SetTextWindow(1, 1, 80, 25);
  platform::SetTextColour(0x44);
  RemoveListingDirectly();
  RedrawBottomBox();
  RefreshMainMenu();
}

}  // namespace catalog
