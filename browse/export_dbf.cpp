#include <string_view>
#include <vector>

#include "browse/commands.h"
#include "browse/listing_files.h"
#include "browse/listing_line.h"
#include "browse/volume_table.h"
#include "catalog/current_catalog.h"
#include "machine/console/session.h"
#include "machine/console/video.h"
#include "machine/dos/files.h"
#include "machine/dos/names.h"
#include "platform/screen.h"
#include "platform/swap.h"

namespace browse {

namespace {

constexpr std::size_t kLongestCommand = 124;

constexpr const char* kFieldList[] = {
    "FILE       C 12 0", "SIZE       C  9 0", "DESC       C 32 0", "VOLUME     C 23 0", "STOP",
};

// The catalog name reaches the converter's command line: only characters of DOS
// file names and the path separators may pass, so that it cannot redirect or chain.
bool SafeOnCommandLine(const std::string& name) {
  for (std::size_t i = 0; i < name.size(); ++i) {
    const uint8_t c = static_cast<uint8_t>(name[i]);
    const bool separator = c == '\\' || (c == ':' && i == 1) || c == '.';
    if (!separator && !machine::dos::IsFileNameChar(c)) return false;
  }
  return true;
}

constexpr std::string_view kNotice = "Creating List for DBF file...";
constexpr int kNoticeRow = 24;
constexpr int kNoticeColumn = 40 - static_cast<int>(kNotice.size()) / 2;

// The cells the notice covers while the list is made and the converter runs, put
// back before a failure is told on the same row, so that the message stands alone.
std::vector<machine::Cell>& UnderNotice() {
  static std::vector<machine::Cell> cells;
  return cells;
}

void PutNotice() {
  UnderNotice().clear();
  for (int k = 0; k < static_cast<int>(kNotice.size()); ++k)
    UnderNotice().push_back(machine::ReadCell(kNoticeColumn + k, kNoticeRow));
  platform::PutTextCentred(kNoticeRow, 15, 4, kNotice);
}

void TakeDownNotice() {
  for (int k = 0; k < static_cast<int>(UnderNotice().size()); ++k)
    machine::WriteCell(kNoticeColumn + k, kNoticeRow, UnderNotice()[static_cast<std::size_t>(k)]);
  UnderNotice().clear();
}

bool TableWasWritten(const std::string& table_name) {
  const auto attributes = machine::dos::Attributes(table_name);
  return attributes.ok() && (attributes.value & machine::dos::attr::kDirectory) == 0;
}

// The field list, then one data line per record.
void WriteExportText(ListingFiles& files) {
  const VolumeTable table = LoadTitlesAndCloseIndex(files);
  for (const char* line : kFieldList) WriteOutputLine(files.output, line);
  while (!files.data.AtEnd()) {
    const catalog::CatalogRecord record = files.data.Read();
    WriteOutputLine(files.output, ExportLine(record, TitleOf(table, record.volume)));
  }
}

}  // namespace

void RunDbfConverter() {
  const std::string& name = catalog::CurrentDataName;
  const std::string command = "DBFCONV.EXE " + name + ".TXT " + name + ".DBF";
  if (command.size() > kLongestCommand || !SafeOnCommandLine(name)) {
    ShowError("Error - Catalog name unfit for the DBF converter!");
    return;
  }
  const uint16_t status = platform::SwapAndRun("temp4$$.$$$", command, platform::kWholeMemory, platform::kDbfExport);
  if (platform::SwapFinish() == 0) machine::EndProgram(1);
  // What the interpreter or the converter printed is covered again by the menu, so
  // a failed conversion is told here.
  if (status != 0 || platform::SwapExitCode() != 0 || !TableWasWritten(name + ".DBF")) {
    TakeDownNotice();
    ShowError("Error - DBF file not created!");
  }
}

void ExportDbf() {
  if (!catalog::EnsureDataFile()) return;
  ListingFiles files;
  if (!OpenListingFiles(files, catalog::CurrentDataName + ".TXT")) return;
  PutNotice();
  WriteExportText(files);
  const machine::dos::Error error = files.output.Close();
  if (error != machine::dos::Error::None) machine::RuntimeError(machine::dos::Number(error));
  files.data.Close();
  RunDbfConverter();
  UnderNotice().clear();
}

}  // namespace browse
