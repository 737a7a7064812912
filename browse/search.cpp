#include <span>
#include <string>

#include "browse/commands.h"
#include "browse/listing_files.h"
#include "browse/listing_line.h"
#include "browse/search_match.h"
#include "browse/text_viewer.h"
#include "browse/volume_table.h"
#include "catalog/current_catalog.h"
#include "machine/console/session.h"
#include "machine/dos/names.h"
#include "platform/console.h"
#include "platform/screen.h"

namespace browse {

namespace {

constexpr char kResultName[] = "TAPESCH.TXT";

enum class SearchField { kName, kDescription };

std::string AskSearchText(const char* prompt, std::size_t room) {
  platform::DrawPanel(11, 5, 70, 9, 14, 1, 4);
  platform::SetTextColour(0x1E);
  platform::MoveCursor(12, 7);
  platform::ShowCursor();
  platform::WriteText(prompt);
  return machine::dos::UpperAscii(platform::ReadLine().substr(0, room));
}

void Search(SearchField field, const char* prompt, std::size_t room) {
  if (!catalog::EnsureDataFile()) return;
  ListingFiles files;
  if (!OpenListingFiles(files, kResultName)) return;
  const std::string wanted = AskSearchText(prompt, room);
  platform::PutTextCentred(24, 15, 4, "Creating List...");
  const std::size_t offset = field == SearchField::kName ? catalog::kNameOffset : catalog::kDescriptionOffset;
  const std::size_t text_room = field == SearchField::kName ? catalog::kNameRoom : catalog::kDescriptionRoom;
  while (!files.data.AtEnd()) {
    // Only a matching record is decoded whole.
    const std::span<const uint8_t> bytes = files.data.ReadNextBytes();
    if (!ContainsIgnoringCase(catalog::TextIn(bytes.subspan(offset), text_room), wanted)) continue;
    const catalog::CatalogRecord record = catalog::DecodeCatalogRecord(bytes.first<catalog::kCatalogRecordSize>());
    WriteOutputLine(files.output,
                    ListingLine(record, ReadTitle(files.index, record.volume), kSearchColumns));
  }
  files.data.Close();
  files.index.Close();
  const machine::dos::Error error = files.output.Close();
  if (error != machine::dos::Error::None) machine::RuntimeError(machine::dos::Number(error));
  platform::SetTextWindow(1, 1, 80, 25);
  platform::ClearScreen();
  ViewTextFile(kResultName);
}

}  // namespace

void SearchByName() { Search(SearchField::kName, "Enter filename to find (NO Wildcards): ", 12); }

void SearchByText() { Search(SearchField::kDescription, "Enter string to find: ", 32); }

void SearchMenu() {
  for (;;) {
    platform::DrawPanel(20, 8, 48, 14, 15, 4, 1);
    platform::AskChoice(22, 10, "Search by: ", "^Filename___ Description", catalog::SearchChoice);
    if (catalog::SearchChoice == 1) SearchByName();
    if (catalog::SearchChoice == 2) SearchByText();
    platform::DrawPanel(20, 8, 48, 14, 15, 4, 2);
    platform::AskChoice(22, 10, "Do another search? ", "^No_ Yes", catalog::SearchChoice);
    if (catalog::SearchChoice != 2) return;
  }
}

}  // namespace browse
