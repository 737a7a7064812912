// The tape driver: runs the tape program's search through batch files and leaves
// the listing of every volume in TAPEDIR.TXT.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/swap.h"

namespace catalog {

constexpr std::string_view kListingFile = "TAPEDIR.TXT";

// Deletes a TAPEDIR.TXT and a TAPETMP.111 left by an earlier run that stopped before
// its own clean-up, so that their listings never go into this catalog. False, with
// the message shown, when one of them stays.
bool RemoveEarlierListings();

// What the pass does once the capture is over. kConvertListing: TAPEDIR.TXT holds the
// listing of every volume, or the search found no volume and left none, which the
// conversion reports as the tape program missing. kStopPass: the capture's own
// message was shown ("Error - No tape found!", "Error - 1", the tape program's notes,
// "Error - Not every volume could be listed!") and no listing is left; converting
// would only add a second message, since an earlier run's listing was removed first.
enum class CaptureEnd { kConvertListing, kStopPass };

// Leaves the listings in TAPEDIR.TXT, or shows an error message. Ends the program
// when a run was ended through the hot key.
CaptureEnd CaptureTapeListing();

// Exactly one Enter waiting in the BIOS keyboard buffer, what was there discarded.
void QueueOneEnter();

// The lines of the search output at path that begin with "Volume title: ", or
// nothing when the file cannot be opened.
struct VolumeCount {
  bool opened = false;
  uint16_t count = 0;
  std::vector<std::string> title_lines;  // in the file's order
  uint32_t largest_volume_bytes = 0;     // of the lines from one title line to the next
};
VolumeCount CountVolumeTitles(std::string_view path);

// Runs the batch file through the swap-and-run service; ends the program when the
// run was ended through the hot key, the work under way settled first.
void SwapRunBatch(std::string_view swap_file, std::string_view command,
                  uint16_t kilobytes = platform::kWholeMemory);

}  // namespace catalog
