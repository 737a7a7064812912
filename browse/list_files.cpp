#include "browse/commands.h"
#include "browse/listing_files.h"
#include "browse/listing_line.h"
#include "browse/text_viewer.h"
#include "browse/volume_table.h"
#include "catalog/current_catalog.h"
#include "machine/console/session.h"
#include "platform/screen.h"

namespace browse {

namespace {

constexpr char kListingName[] = "VAULTIX.TXT";
constexpr char kReportName[] = "TAPECAT.TXT";

void WriteRecordLines(ListingFiles& files, const VolumeTable& table) {
  while (!files.data.AtEnd()) {
    const catalog::CatalogRecord record = files.data.Read();
    WriteOutputLine(files.output, ListingLine(record, TitleOf(table, record.volume)));
  }
}

void CloseOutput(machine::dos::TextFile& output) {
  const machine::dos::Error error = output.Close();
  if (error != machine::dos::Error::None) machine::RuntimeError(machine::dos::Number(error));
}

std::string ReportHeader() {
  const std::string bar = "\xBA";
  return "Filename    " + bar + " Size    " + bar + " Description" + std::string(20, ' ') + bar +
         " Volume";
}

}  // namespace

void ListFiles() {
  if (!catalog::EnsureDataFile()) return;
  ListingFiles files;
  if (!OpenListingFiles(files, kListingName)) return;
  platform::PutTextCentred(24, 15, 4, "Creating List...");
  WriteRecordLines(files, LoadTitlesAndCloseIndex(files));
  CloseOutput(files.output);
  files.data.Close();
  ViewTextFile(kListingName);
}

void WriteTextReport() {
  if (!catalog::SelectDataFile()) return;
  ListingFiles files;
  if (!OpenCatalogThenOutput(files, kReportName)) return;
  const VolumeTable table = LoadTitlesAndCloseIndex(files);
  WriteOutputLine(files.output, ReportHeader());
  WriteOutputLine(files.output, std::string(79, '\xC4'));
  WriteRecordLines(files, table);
  CloseOutput(files.output);
  files.data.Close();
}

}  // namespace browse
