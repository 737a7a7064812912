#include <fcntl.h>
#include <linux/lp.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include "machine/printer/destination.h"
#include "machine/printer/print_system.h"
#include "machine/printer/printer.h"

namespace machine {

namespace {

using namespace printer_status;

constexpr uint8_t kReadyStatus = kNotBusy | kSelected;
constexpr uint8_t kNotPresent = kTimeOut;

// The parallel port's status register as the BIOS reports it: the error and
// acknowledge lines are active low on the port and inverted by the BIOS.
uint8_t BiosStatusOfRegister(int port_register) {
  return static_cast<uint8_t>((port_register ^ 0x48) & 0xF8);
}

uint8_t DeviceStatus(const std::string& path) {
  const int fd = open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return kNotBusy;  // off line
  int port_register = 0;
  const bool has_register = ioctl(fd, LPGETSTATUS, &port_register) == 0;
  close(fd);
  return has_register ? BiosStatusOfRegister(port_register) : kReadyStatus;
}

uint8_t FileStatus(const std::string& path) {
  const int fd = open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return kNotBusy;
  close(fd);
  return kReadyStatus;
}

}  // namespace

uint8_t PrinterStatusByte(uint8_t printer) {
  if (printer != 0) return kNotPresent;
  const printer::Destination destination = printer::ConfiguredDestination();
  switch (destination.kind) {
    case printer::DestinationKind::kPrintSystem: return printer::QueueStatus(destination.name);
    case printer::DestinationKind::kDevice: return DeviceStatus(destination.name);
    case printer::DestinationKind::kFile: return FileStatus(destination.name);
  }
  return kNotPresent;
}

}  // namespace machine
