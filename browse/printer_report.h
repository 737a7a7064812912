// The printed report: the printer's status classes and the command that prints the
// whole catalog on "prn".
#pragma once

#include <cstdint>

namespace browse {

enum PrinterState : uint8_t { kReady = 0, kOutOfPaper = 1, kOffLine = 2, kBusy = 3, kIoError = 4 };

PrinterState ClassifyPrinterStatus(uint8_t status_byte);
uint8_t PrinterStatus();  // of the printer catalog::PrinterPort
bool PrinterReady();

}  // namespace browse
