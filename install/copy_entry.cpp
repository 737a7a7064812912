// Copying an entry from the source diskette into its directory, with the swap to
// the next diskette when the file is not on the one in the drive.
#include <string>

#include "install/config_block.h"
#include "install/driver.h"
#include "install/keys.h"
#include "install/paths.h"
#include "install/prompts.h"
#include "install/transfer.h"

namespace install {
namespace {

std::string OnSource(std::string_view name) { return std::string(1, Run().source_drive) + ":\\" + std::string(name); }

void SwapDiskette(int n) {
  RunState& run = Run();
  Beep(0);
  ++run.disk_number;
  const std::string previous = n > 1 ? EntryName(n - 1) : std::string();
  const bool placed = SwapDiskPrompt(run.source_drive, run.disk_number, OnSource(previous),
                                     OnSource(EntryName(n)), ColourOf(Colour::kInput),
                                     ColourOf(Colour::kScreen));
  run.step_failed = !placed;
}

// The copy reports nothing back: a file it left missing or cut short (a target that
// cannot be written, a disk that filled up, a diskette that lost the file), or an
// earlier installation's file it did not replace, would otherwise pass for an
// installed file.
bool Arrived(const std::string& source, const std::string& name) { return SameContents(source, name); }

// The error box is two columns wider than its message, with a shadow beside it: 76
// characters is the longest message whose box starts in column 1.
constexpr std::size_t kLongestError = 76;

// A directory too long for the message keeps its start (the drive and the first
// names) and its end (the directory itself), with "..." for the names between; a
// name is cut only where the directory holds none short enough to end at.
std::string ShortenedInMiddle(const std::string& path, std::size_t width) {
  if (path.size() <= width) return path;
  const std::string dots = "...";
  const std::size_t kept = width > dots.size() ? width - dots.size() : 0;
  std::string head = path.substr(0, (kept + 1) / 2);
  if (const std::size_t slash = head.rfind('\\'); slash != std::string::npos && slash > 2) head.resize(slash + 1);
  std::string tail = path.substr(path.size() - (kept - head.size()));
  if (const std::size_t slash = tail.find('\\'); slash != std::string::npos && slash + 1 < tail.size())
    tail.erase(0, slash);
  return head + dots + tail;
}

void ShowCopyError(const std::string& name, const std::string& directory) {
  const std::string message = "Error - Cannot copy " + name + " to ";
  const std::size_t room = kLongestError > message.size() ? kLongestError - message.size() : 0;
  ShowError(message + ShortenedInMiddle(directory, room), "");
}

}  // namespace

CopyResult CopyEntry(int n) {
  const std::string name = EntryName(n);
  ShowStatus(" Loading " + name + " from drive " + std::string(1, Run().source_drive) + "   ...",
             " Loading ", true);
  EnterEntryDirectory(n);
  if (!FileExists(OnSource(name))) SwapDiskette(n);
  const bool swap_failed = Run().step_failed;
  RunShellCommand("/C copy " + OnSource(name) + " > Nul");
  if (swap_failed) return CopyResult::kSwapLeft;
  if (Arrived(OnSource(name), name)) return CopyResult::kCopied;
  ShowCopyError(name, EntryDirectory(n));
  Run().step_failed = true;
  return CopyResult::kNotArrived;
}

}  // namespace install
