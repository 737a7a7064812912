#include "browse/commands.h"
#include "browse/listing_files.h"
#include "browse/listing_line.h"
#include "browse/printer_report.h"
#include "machine/console/session.h"
#include "machine/printer/printer.h"
#include "platform/screen.h"
#include "shell/program_state.h"

namespace browse {

namespace {

constexpr int32_t kNoVolume = 1000;  // a number no title has

std::string ReportHeader() {
  return "Filename    | Size  | Description" + std::string(20, ' ') + "| Volume";
}

void StopOn(machine::dos::Error error) {
  if (error != machine::dos::Error::None) machine::RuntimeError(machine::dos::Number(error));
}

void PrintRecords(catalog::DataFile& data, catalog::IndexFile& index, machine::dos::TextFile& prn) {
  int32_t remembered = kNoVolume;
  std::string title;
  while (!data.AtEnd()) {
    const catalog::CatalogRecord record = data.Read();
    if (record.volume != remembered) {
      const bool known = record.volume >= 0 && static_cast<uint32_t>(record.volume) < index.RecordCount();
      title.clear();
      if (known) {
        index.SeekRecord(static_cast<uint32_t>(record.volume));
        title = index.Read().title;
      }
      remembered = record.volume;
    }
    WriteOutputLine(prn, ListingLine(record, title, kPrinterColumns));
  }
}

}  // namespace

PrinterState ClassifyPrinterStatus(uint8_t status_byte) {
  using namespace machine::printer_status;
  if ((status_byte & 0xB8) == (kNotBusy | kSelected)) return kReady;
  if (status_byte & kOutOfPaper) return kOutOfPaper;
  if (!(status_byte & kSelected)) return kOffLine;
  if (!(status_byte & kNotBusy)) return kBusy;
  return kIoError;
}

uint8_t PrinterStatus() {
  return ClassifyPrinterStatus(machine::PrinterStatusByte(shell::PrinterPort));
}

bool PrinterReady() { return PrinterStatus() == kReady; }

void PrintCatalog() {
  shell::SelectDataFile();
  if (!PrinterReady()) {
    ShowError("Error - Printer Offline, Press Any Key");
    return;
  }
  catalog::DataFile data;
  if (data.Open(DataFileName()) != machine::dos::Error::None) {
    platform::PopMessage(26, 24, 15, 4, "Error - Nothing to print");
    return;
  }
  if (PrinterStatus() != kReady && PrinterStatus() == kBusy) return;
  catalog::IndexFile index;
  if (index.Open(IndexFileName()) != machine::dos::Error::None) {
    ShowError("Error - Can't locate index file!");
    return;
  }
  machine::dos::TextFile prn;
  if (prn.Create("PRN") != machine::dos::Error::None) {
    ShowError("Error - Printer Offline, Press Any Key");
    return;
  }
  WriteOutputLine(prn, ReportHeader());
  WriteOutputLine(prn, std::string(64, '-'));
  PrintRecords(data, index, prn);
  WriteOutputLine(prn, "\f");
  StopOn(prn.Close());
}

}  // namespace browse
