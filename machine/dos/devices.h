// The DOS character devices that are names in every directory: NUL, and the printer
// PRN (also LPT1), whose bytes go to a sink that the printer code registers.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

#include "machine/dos/error.h"

namespace machine::dos {

enum class Device : uint8_t { kNone, kNull, kPrinter };

// The device a path component names ("NUL", "prn", "LPT1.TXT", ...), if any.
Device DeviceNamed(std::string_view component);

// Where the bytes written to PRN go. open starts one print job and gives its number;
// write and close act on that job.
struct PrinterSink {
  std::function<Outcome<int>()> open;
  std::function<Error(int job, std::span<const uint8_t> data)> write;
  std::function<Error(int job)> close;
};

// Installs the printer sink (replacing any earlier one). Without one, opening PRN is
// refused with access denied.
void RegisterPrinterDevice(PrinterSink sink);
void UnregisterPrinterDevice();

// The calls the file services make on the printer sink.
Outcome<int> OpenPrinterJob();
Error WritePrinterJob(int job, std::span<const uint8_t> data);
Error ClosePrinterJob(int job);

}  // namespace machine::dos
