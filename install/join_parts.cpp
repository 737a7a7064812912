// Split files: the part list names the joined file, its date and time stamp and
// the parts in joining order. The parts are gathered from the diskettes into the
// current directory, then joined one after the other into the joined file.
#include <array>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "install/config_block.h"
#include "install/config_values.h"
#include "install/driver.h"
#include "install/keys.h"
#include "install/paths.h"
#include "install/prompts.h"
#include "install/screen.h"
#include "install/text.h"
#include "install/transfer.h"
#include "machine/console/session.h"
#include "machine/dos/files.h"
#include "machine/dos/text_file.h"

namespace install {
namespace dos = machine::dos;
namespace {

constexpr int kHeaderLines = 4;
constexpr std::size_t kJoinedNameLength = 12;
constexpr int kDotRow = 12;
constexpr int kFirstDotColumn = 15;

uint8_t BoxColour() { return ColourOf(Colour::kTextBox); }
uint8_t ScreenColour() { return ColourOf(Colour::kScreen); }

// Any failed file operation ends the program, as for every file the installer
// handles itself.
void Check(dos::Error error) {
  if (error != dos::Error::None) machine::RuntimeError(dos::Number(error));
}

struct PartListHeader {
  std::string joined_name;
  uint32_t date_time = 0;
};

// Line 3: a signed decimal number, the rest of the line skipped.
uint32_t ReadStamp(dos::TextFile& list) {
  std::string line;
  Check(list.ReadLine(line));
  const std::string text = Trim(line.substr(0, line.find_first_of(" \t", line.find_first_not_of(" \t"))));
  if (!text.empty() && text.find_first_not_of("+-0") != std::string::npos && DecimalValue(text) == 0)
    machine::RuntimeError(dos::Number(dos::Error::InvalidNumericFormat));
  return static_cast<uint32_t>(DecimalValue(text));
}

PartListHeader ReadHeaderAfterSignature(dos::TextFile& list) {
  PartListHeader header;
  Check(list.ReadLine(header.joined_name, kJoinedNameLength));
  header.date_time = ReadStamp(list);
  Check(list.SkipLine());
  return header;
}

// The next part name, blank lines passed over; empty at the end of the list.
std::string NextPartName(dos::TextFile& list, std::size_t max_length) {
  std::string name;
  while (!list.Eof()) {
    Check(list.ReadLine(name, max_length));
    if (!Trim(name).empty()) return RemoveSpaces(name);
  }
  return std::string();
}

// Waits for the diskette holding the part; false on Esc.
bool AskForPartDiskette(const std::string& source) {
  if (FileExists(source)) return true;
  DrawBox(BoxColour(), 10, 16, 60, 3, true, true);
  WriteAt("Insert disk containing " + source + "  (Disk:" + std::to_string(Run().disk_number) + ")",
          BoxColour(), 12, 17);
  bool found = false;
  for (;;) {
    WaitSeconds(3);
    if (KeyWaiting() && GetKeyCode() == keycode::kEscape && !LastKeyWasExtended()) break;
    if (FileExists(source)) {
      found = true;
      break;
    }
  }
  ClearBox(ScreenColour(), 10, 16, 60, 3);
  return found;
}

int FetchPart(const std::string& part) {
  const std::string source = std::string(1, Run().source_drive) + ":\\" + part;
  if (!AskForPartDiskette(source)) return kJoinPartMissing;
  RunShellCommand("/C copy " + std::string(1, Run().source_drive) + ":\\" + part + " " + ". > Nul");
  if (!FileExists(part)) return kJoinPartMissing;
  ++Run().disk_number;
  return 0;
}

int GatherParts(dos::TextFile& list) {
  for (std::string part = NextPartName(list, kMaxText); !part.empty(); part = NextPartName(list, kMaxText)) {
    if (FileExists(part)) continue;
    if (const int result = FetchPart(part); result != 0) return result;
  }
  return 0;
}

void Rewind(dos::TextFile& list) {
  Check(list.SeekTo(0));
  for (int i = 0; i < kHeaderLines; ++i) Check(list.SkipLine());
}

// Whether every part, as the joining reads its name, is a file of its own: named
// once, and neither the part list nor the joined file. Leaves the list at its parts.
bool PartsJoinable(dos::TextFile& list, const std::string& list_name, const PartListHeader& header) {
  std::set<std::string> taken = {UpperCase(list_name), UpperCase(RemoveSpaces(header.joined_name))};
  bool joinable = true;
  for (std::string part = NextPartName(list, kJoinedNameLength); !part.empty() && joinable;
       part = NextPartName(list, kJoinedNameLength))
    joinable = taken.insert(UpperCase(part)).second;
  Rewind(list);
  return joinable;
}

// Appends one part to the joined file, a dot on row 12 for every 16 blocks. The
// copying ends when the part's end is reached, so a part of whole 64 KB steps gets
// no dot for an empty read after its last block.
void AppendPart(const std::string& part, dos::Handle joined) {
  const dos::Outcome<dos::Handle> source = dos::Open(part, dos::OpenMode(dos::kRead, dos::kDenyNone));
  Check(source.error);
  const dos::Outcome<uint32_t> size = dos::FileSize(source.value);
  Check(size.error);
  std::array<uint8_t, kJoinBlock> buffer{};
  uint64_t copied = 0;
  for (int blocks = 0;; ++blocks) {
    WriteAt(".", BoxColour(), blocks / 16 + kFirstDotColumn, kDotRow);
    const dos::Outcome<uint32_t> got = dos::Read(source.value, buffer);
    Check(got.error);
    if (got.value > 0) Check(dos::Write(joined, std::span(buffer.data(), got.value)).error);
    copied += got.value;
    if (got.value == 0 || copied >= size.value) break;
  }
  Check(dos::Close(source.value));
  Check(dos::Delete(part));
}

void JoinGathered(dos::TextFile& list, const PartListHeader& header) {
  ShowStatus(" Concatenating Files                   ", " Concatenating Files                   ", true);
  const dos::Outcome<dos::Handle> joined = dos::Create(RemoveSpaces(header.joined_name));
  Check(joined.error);
  DrawBox(BoxColour(), 2, 11, 78, 3, true, true);
  std::string part = NextPartName(list, kJoinedNameLength);
  WriteAt(part, BoxColour(), 3, 12);
  while (!part.empty()) {
    AppendPart(part, joined.value);
    part = NextPartName(list, kJoinedNameLength);
    if (!part.empty()) WriteAt(PadRight(part, 76), BoxColour(), 3, 12);
  }
  Check(dos::SetFileDateTime(joined.value, header.date_time));
  Check(dos::Close(joined.value));
  ClearBox(ScreenColour(), 2, 11, 78, 3);
}

}  // namespace

JoinOutcome JoinParts(int n) {
  const std::string list_name = EntryName(n);
  ShowStatus(" Copying \"Concat\" Files " + list_name, " Copying", true);
  if (!FileExists(list_name)) {
    ShowError("File not found : " + list_name, "");
    return {kJoinListMissing, {}};
  }
  dos::TextFile list;
  Check(list.OpenForReading(list_name));
  std::string signature;
  Check(list.ReadLine(signature, kMaxText));
  const PartListHeader header =
      signature == kPartListSignature ? ReadHeaderAfterSignature(list) : PartListHeader{};
  if (signature != kPartListSignature || !PartsJoinable(list, list_name, header)) {
    ShowError("Invalid file format for \"split\" file", "");
    Check(list.Close());
    return {kJoinBadFormat, {}};
  }
  if (const int result = GatherParts(list); result != 0) return {result, {}};
  Rewind(list);
  JoinGathered(list, header);
  Check(list.Close());
  Check(dos::Delete(list_name));
  return {0, header.joined_name};
}

}  // namespace install
