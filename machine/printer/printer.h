// The printer port LPT1, going where DOS_LPT1 says: "cups" (the print system's
// default destination, also without a setting), "cups:NAME" (a named queue), a
// printer device path, or "file:PATH".
#pragma once

#include <cstdint>

namespace machine {

// The bits of the BIOS printer status byte.
namespace printer_status {
constexpr uint8_t kTimeOut = 0x01;
constexpr uint8_t kIoError = 0x08;
constexpr uint8_t kSelected = 0x10;
constexpr uint8_t kOutOfPaper = 0x20;
constexpr uint8_t kAcknowledge = 0x40;
constexpr uint8_t kNotBusy = 0x80;

constexpr uint8_t kReady = kNotBusy | kSelected;
constexpr uint8_t kOffLine = kNotBusy;
constexpr uint8_t kNotPresent = kTimeOut;
}  // namespace printer_status

// The BIOS printer status (INT 17h, function 2) of printer 0 (LPT1); other printer
// numbers read as not present (time-out, not selected).
uint8_t PrinterStatusByte(uint8_t printer);

// Connects the DOS device PRN to LPT1's destination: what a program writes to PRN is
// spooled as one raw job when PRN is closed (print system), written through (device),
// or appended (file). Called once at program start.
void ConnectPrinterPort();

}  // namespace machine
