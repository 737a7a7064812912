#include "catalog/tape_driver.h"

#include <algorithm>

#include "catalog/catalog_change.h"
#include "catalog/current_catalog.h"
#include "catalog/listing.h"
#include "catalog/listing_file.h"
#include "catalog/messages.h"
#include "catalog/path_index_pass.h"
#include "catalog/tape_batches.h"
#include "catalog/tape_notes.h"
#include "machine/console/keyboard.h"
#include "machine/console/session.h"
#include "machine/dos/files.h"
#include "platform/swap.h"

namespace catalog {
namespace {

constexpr std::string_view kBatchFile = "TAPETMP.BAT";
constexpr std::string_view kSearchOutput = "TAPETMP.111";

// The BIOS data area's keyboard buffer: head and tail offsets, first slot.
constexpr uint16_t kBufferHead = 0x1A;
constexpr uint16_t kBufferTail = 0x1C;
constexpr uint16_t kBufferStart = 0x1E;

constexpr uint32_t kLineEndBytes = 2;  // CR LF
// Less room than a block of the disk: a write that found it full left it so.
constexpr int64_t kFullDiskRoom = 4096;

// The volumes' listing grows in TAPEDIR.TXT to the whole-tape search's size while
// that search's file is cut to each volume's listing in turn: beside what the disk
// holds now it needs the largest volume's listing. A whole-tape search that the
// disk cut short, a title or more of it included, left the disk full.
bool DiskHoldsVolumeListings(const VolumeCount& volumes) {
  const machine::dos::Outcome<int64_t> free_space = machine::dos::FreeSpaceInCurrentDirectory();
  return !free_space.ok() ||
         free_space.value >= std::max<int64_t>(volumes.largest_volume_bytes, kFullDiskRoom);
}

}  // namespace

void QueueOneEnter() {
  machine::PokeBiosData(kBufferHead, 0x1E);
  machine::PokeBiosData(kBufferTail, 0x20);
  machine::PokeBiosData(kBufferStart, 13);
  machine::PokeBiosData(kBufferStart + 1, 0);
}

VolumeCount CountVolumeTitles(std::string_view path) {
  VolumeCount result;
  ListingFile output;
  if (output.Open(path) != machine::dos::Error::None) return result;
  result.opened = true;
  uint32_t volume_bytes = 0;
  while (!output.AtEnd()) {
    const std::optional<std::string> line = ReadListingLine(output);
    if (!line) continue;
    if (IsTitleLine(*line)) {
      ++result.count;
      result.title_lines.push_back(*line);
      volume_bytes = 0;
    }
    volume_bytes += static_cast<uint32_t>(line->size()) + kLineEndBytes;
    if (result.count > 0) result.largest_volume_bytes = std::max(result.largest_volume_bytes, volume_bytes);
  }
  output.Close();
  return result;
}

bool RemoveEarlierListings() {
  for (const std::string_view work_file : {kListingFile, kSearchOutput}) {
    const machine::dos::Error deleted = machine::dos::Delete(work_file);
    if (deleted == machine::dos::Error::None || deleted == machine::dos::Error::FileNotFound) continue;
    ShowError("Error - Can't delete " + std::string(work_file) + "!");
    return false;
  }
  return true;
}

void SwapRunBatch(std::string_view swap_file, std::string_view command, uint16_t kilobytes) {
  platform::SwapAndRun(swap_file, command, kilobytes);
  // A command-line pass ended so has logged nothing, and says so by its exit code.
  if (platform::SwapFinish() != 0) return;
  SettleWorkUnderWay();
  machine::EndProgram(HasCommandLineParameter() ? 1 : 0);
}

CaptureEnd CaptureTapeListing() {
  QueueOneEnter();
  WriteBatch(kBatchFile, WholeTapeSearchBatch());
  StartHandingMembersOver(CurrentDataName);
  SwapRunBatch("temp2$$.$$$", kBatchFile);

  const VolumeCount volumes = CountVolumeTitles(kSearchOutput);
  MembersHandedOver(volumes.count);
  if (!volumes.opened) {
    // When no search ran at all, the Enter queued for it is still in the buffer:
    // the message waits for a key of the user's.
    machine::PokeBiosData(kBufferHead, machine::PeekBiosData(kBufferTail));
    ShowError("Error - No tape found!");
    return CaptureEnd::kStopPass;
  }
  // Notes of a search cut short would tell only part of the tape.
  if (!DiskHoldsVolumeListings(volumes)) {
    machine::dos::IgnoreError(machine::dos::Delete(kSearchOutput));
    ShowError("Error - Not enough disk space for the tape's listing!");
    return CaptureEnd::kStopPass;
  }
  // The tape program's notes say which volumes were damaged or skipped, or why none
  // was read; without notes and volumes it was not there to write any.
  const TapeNotes notes = ReadTapeNotes(kSearchOutput);
  if (notes.count > 0) ShowTapeNotes(notes, volumes.count);
  if (notes.count > 0 && volumes.count == 0) {
    machine::dos::IgnoreError(machine::dos::Delete(kSearchOutput));
    return CaptureEnd::kStopPass;
  }
  if (CreateBatch(kBatchFile, PerVolumeListingBatch(volumes.count)) != machine::dos::Error::None) {
    machine::dos::IgnoreError(machine::dos::Delete(kSearchOutput));
    ShowError("Error - 1");
    return CaptureEnd::kStopPass;
  }
  SwapRunBatch("temp3$$.$$$", kBatchFile);

  // A volume's listing that could not be added (the disk full) leaves its title out,
  // and one whose listing could not be written leaves the volume before it added
  // twice; the batch goes on, so only the titles tell: the listing holds each
  // volume's, in the tape's order. Without volumes (the tape program missing) there
  // is no listing, which the conversion reports.
  const VolumeCount listed = CountVolumeTitles(kListingFile);
  if (volumes.count == 0 || (listed.opened && listed.title_lines == volumes.title_lines)) {
    return CaptureEnd::kConvertListing;
  }
  for (const std::string_view work_file : {kListingFile, kSearchOutput}) {
    machine::dos::IgnoreError(machine::dos::Delete(work_file));
  }
  ShowError("Error - Not every volume could be listed!");
  return CaptureEnd::kStopPass;
}

}  // namespace catalog
