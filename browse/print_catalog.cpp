#include <optional>

#include "browse/commands.h"
#include "browse/listing_files.h"
#include "browse/listing_line.h"
#include "browse/printer_report.h"
#include "browse/volume_table.h"
#include "catalog/current_catalog.h"
#include "machine/console/session.h"
#include "machine/printer/printer.h"
#include "platform/screen.h"

namespace browse {

namespace {

constexpr std::string_view kOffLineMessage = "Error - Printer Offline, Press Any Key";

std::string ReportHeader() {
  return "Filename    | Size  | Description" + std::string(20, ' ') + "| Volume";
}

// The title of a record's volume, read from the index file only when the volume
// differs from the one before; a volume outside the index file has no title.
struct TitleReader {
  catalog::IndexFile& index;
  std::optional<int16_t> remembered;  // no title read yet
  std::string title;

  const std::string& TitleOf(int16_t volume) {
    if (remembered == volume) return title;
    title = ReadTitle(index, volume);
    remembered = volume;
    return title;
  }
};

void PrintReport(catalog::DataFile& data, catalog::IndexFile& index, machine::dos::TextFile& prn) {
  WriteOutputLine(prn, ReportHeader());
  WriteOutputLine(prn, std::string(64, '-'));
  TitleReader titles{index, std::nullopt, {}};
  while (!data.AtEnd()) {
    const catalog::CatalogRecord record = data.Read();
    WriteOutputLine(prn, ListingLine(record, titles.TitleOf(record.volume), kPrinterColumns));
  }
  WriteOutputLine(prn, "\f");
}

}  // namespace

PrinterState ClassifyPrinterStatus(uint8_t status_byte) {
  namespace bit = machine::printer_status;
  constexpr uint8_t kLookedAt = bit::kNotBusy | bit::kOutOfPaper | bit::kSelected | bit::kIoError;
  if ((status_byte & kLookedAt) == (bit::kNotBusy | bit::kSelected)) return kReady;
  if (status_byte & bit::kOutOfPaper) return kOutOfPaper;
  if (!(status_byte & bit::kSelected)) return kOffLine;
  if (!(status_byte & bit::kNotBusy)) return kBusy;
  return kIoError;
}

uint8_t PrinterStatus() {
  return ClassifyPrinterStatus(machine::PrinterStatusByte(catalog::PrinterPort));
}

bool PrinterReady() { return PrinterStatus() == kReady; }

void PrintCatalog() {
  if (!catalog::SelectDataFile()) return;
  if (!PrinterReady()) {
    ShowError(kOffLineMessage);
    return;
  }
  catalog::DataFile data;
  if (data.Open(catalog::DataPath()) != machine::dos::Error::None) {
    platform::PopMessage(26, 24, 15, 4, "Error - Nothing to print");
    return;
  }
  if (PrinterStatus() != kReady && PrinterStatus() == kBusy) {
    data.Close();
    return;
  }
  catalog::IndexFile index;
  if (index.Open(catalog::IndexPath()) != machine::dos::Error::None) {
    data.Close();
    ShowError("Error - Can't locate index file!");
    return;
  }
  machine::dos::TextFile prn;
  if (prn.Create("PRN") != machine::dos::Error::None) {
    data.Close();
    index.Close();
    ShowError(kOffLineMessage);
    return;
  }
  PrintReport(data, index, prn);
  const machine::dos::Error closed = prn.Close();
  if (closed != machine::dos::Error::None) machine::RuntimeError(machine::dos::Number(closed));
  data.Close();
  index.Close();
}

}  // namespace browse
