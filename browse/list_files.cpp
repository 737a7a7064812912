#include "browse/commands.h"
#include "browse/listing_files.h"
#include "browse/listing_line.h"
#include "browse/text_viewer.h"
#include "browse/volume_table.h"
#include "catalog/catalog_change.h"
#include "catalog/current_catalog.h"
#include "catalog/record_file.h"
#include "machine/console/session.h"
#include "platform/screen.h"

namespace browse {

namespace {

constexpr char kListingName[] = "VAULTIX.TXT";
constexpr char kReportName[] = "TAPECAT.TXT";
// The report is written whole beside the earlier one before it takes its name, so
// that a run that fails leaves the earlier report as it was.
constexpr char kReportWorkName[] = "TAPECAT.$$$";

template <typename WriteLine>
void WriteRecordLines(ListingFiles& files, const VolumeTable& table, WriteLine write_line) {
  while (!files.data.AtEnd()) {
    const catalog::CatalogRecord record = files.data.Read();
    write_line(files.output, ListingLine(record, TitleOf(table, record.volume)));
  }
}

// A failure deletes the report's work file (catalog::WorkFile) before it ends the run.
void WriteReportLine(machine::dos::TextFile& file, std::string_view line) {
  const machine::dos::Error error = file.WriteLine(line);
  if (error != machine::dos::Error::None) catalog::FileFailure(error);
}

void Check(machine::dos::Error error) {
  if (error != machine::dos::Error::None) catalog::FileFailure(error);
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
  WriteRecordLines(files, LoadTitlesAndCloseIndex(files), WriteOutputLine);
  CloseOutput(files.output);
  files.data.Close();
  ViewTextFile(kListingName);
}

void WriteTextReport() {
  if (!catalog::SelectDataFile()) return;
  const catalog::WorkFile work_file(kReportWorkName);
  ListingFiles files;
  if (!OpenCatalogThenOutput(files, kReportWorkName)) return;
  const VolumeTable table = LoadTitlesAndCloseIndex(files);
  WriteReportLine(files.output, ReportHeader());
  WriteReportLine(files.output, std::string(79, '\xC4'));
  WriteRecordLines(files, table, WriteReportLine);
  Check(files.output.Close());
  files.data.Close();
  // A report name taken by what cannot be replaced (a directory, a read-only file) is
  // told as a report that cannot be made, the earlier one left as it was.
  if (machine::dos::ReplaceFile(kReportWorkName, kReportName) != machine::dos::Error::None) {
    machine::dos::IgnoreError(machine::dos::Delete(kReportWorkName));
    ShowError("Error - Can't locate VAULTIX Listing!");
  }
}

}  // namespace browse
