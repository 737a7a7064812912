#include "machine/dos/devices.h"

#include <optional>
#include <string>

#include "machine/dos/names.h"

namespace machine::dos {
namespace {

std::optional<PrinterSink>& Sink() {
  static std::optional<PrinterSink> sink;
  return sink;
}

}  // namespace

Device DeviceNamed(std::string_view component) {
  // DOS takes a device name with any extension as the device.
  std::string base = UpperAscii(component.substr(0, component.find('.')));
  if (base == "NUL") return Device::kNull;
  if (base == "PRN" || base == "LPT1") return Device::kPrinter;
  return Device::kNone;
}

void RegisterPrinterDevice(PrinterSink sink) { Sink() = std::move(sink); }

void UnregisterPrinterDevice() { Sink().reset(); }

Outcome<int> OpenPrinterJob() {
  if (!Sink() || !Sink()->open) return Error::AccessDenied;
  return Sink()->open();
}

Error WritePrinterJob(int job, std::span<const uint8_t> data) {
  if (!Sink() || !Sink()->write) return Error::DiskWriteError;
  return Sink()->write(job, data);
}

Error ClosePrinterJob(int job) {
  if (!Sink() || !Sink()->close) return Error::None;
  return Sink()->close(job);
}

}  // namespace machine::dos
