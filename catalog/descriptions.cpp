// The "Add Descriptions" command: each record of the current catalog in turn, its
// answer written back in place at its own record number.
#include <optional>
#include <string>

#include "catalog/catalog_lock.h"
#include "catalog/commands.h"
#include "catalog/current_catalog.h"
#include "catalog/messages.h"
#include "catalog/record_file.h"
#include "platform/console.h"
#include "platform/screen.h"

namespace catalog {
namespace {

constexpr std::string_view kDeleteAnswer = "DELETE";

void Text(int x, int y, std::string_view text) { platform::PutText(x, y, 14, 1, text); }

void DrawEditingBox() { platform::DrawPanel(11, 5, 70, 22, 14, 1, 4); }

bool IsAnswer(std::string_view answer, char letter) {
  return answer.size() == 1 && (answer[0] == letter || answer[0] == letter - 'a' + 'A');
}

void ShowRecordHeader(const CatalogRecord& record, uint32_t& counter) {
  Text(33, 4, "Add Descriptions");
  Text(12, 11, " Filename:  " + record.name);
  Text(58, 6, " File #" + std::to_string(counter));
  ++counter;
  Text(12, 12, " File Size: " + std::to_string(record.size));
}

void ShowRecord(const CatalogRecord& record, uint32_t& counter) {
  ShowRecordHeader(record, counter);
  Text(13, 6, " 'X' to stop");
  Text(13, 7, " 'F' to use filename");
  Text(13, 8, " 'A' to add filename to all");
  Text(13, 15, "Current Description: " + record.description);
  Text(13, 17, "New Description: ");
  platform::MoveCursor(13 + 17, 17);
}

void RewriteAt(DataFile& data, uint32_t number, const CatalogRecord& record) {
  data.SeekRecord(number);
  data.Write(record);
}

// Every record, from the first, gets its name as description.
void NamesAsDescriptions(DataFile& data, IndexFile& index) {
  data.SeekRecord(0);
  index.SeekRecord(0);
  DrawEditingBox();
  uint32_t counter = 1;
  while (!data.AtEnd()) {
    DrawEditingBox();
    const uint32_t number = data.CurrentRecord();
    CatalogRecord record = data.Read();
    ShowRecordHeader(record, counter);
    record.description = record.name;
    RewriteAt(data, number, record);
  }
}

}  // namespace

void AddDescriptions() {
  // Asked once more when the first choice gave none; none again returns to the menu.
  if (!SelectDataFile() && !SelectDataFile()) return;
  platform::ShowCursor();
  // Each answer is written at once, into the file that another program's sort
  // or logging pass would replace: the catalog stays this command's until it ends.
  const std::optional<machine::dos::FileLock> lock = TakeCurrentCatalog();
  if (!lock) return;

  DataFile data;
  IndexFile index;
  if (data.Open(DataPath()) != machine::dos::Error::None || index.Open(IndexPath()) != machine::dos::Error::None) {
    ShowError("Error - Can't locate VAULTIX database!");
    return;
  }
  DrawEditingBox();
  platform::SetTextColour(0x1E);
  uint32_t counter = 1;
  while (!data.AtEnd()) {
    DrawEditingBox();
    const uint32_t number = data.CurrentRecord();
    CatalogRecord record = data.Read();
    ShowRecord(record, counter);
    std::string answer = platform::ReadLine(kDescriptionRoom);
    if (IsAnswer(answer, 'f')) answer = record.name;
    if (IsAnswer(answer, 'x')) {
      data.Close();
      index.Close();
      return;
    }
    if (!answer.empty()) record.description = answer;
    if (answer == kDeleteAnswer) record.name = kDeletedName;
    if (IsAnswer(answer, 'a')) {
      NamesAsDescriptions(data, index);
      data.Close();
      index.Close();
      return;
    }
    RewriteAt(data, number, record);
  }
  platform::ClearScreen();
  data.Close();
  index.Close();
  platform::HideCursor();
  platform::RestoreCapture(1);
}

}  // namespace catalog
