#include <fcntl.h>
#include <linux/lp.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "machine/printer/destination.h"
#include "machine/printer/print_system.h"
#include "machine/printer/printer.h"

namespace machine {

namespace {

using namespace printer_status;

// The parallel port's status register as the BIOS reports it: the error and
// acknowledge lines are active low on the port and inverted by the BIOS.
uint8_t BiosStatusOfRegister(int port_register) {
  return static_cast<uint8_t>((port_register ^ 0x48) & 0xF8);
}

uint8_t DeviceStatus(const std::string& path) {
  // Without O_NONBLOCK the parallel port driver refuses to open an off-line printer
  // instead of letting its status register be read.
  const int fd = open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return kOffLine;
  int port_register = 0;
  const bool has_register = ioctl(fd, LPGETSTATUS, &port_register) == 0;
  close(fd);
  return has_register ? BiosStatusOfRegister(port_register) : kReady;
}

std::string DirectoryOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// Asking for the status must not create the file: a missing file counts as ready
// when it could be created.
uint8_t FileStatus(const std::string& path) {
  if (path.empty()) return kOffLine;
  const int fd = open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
  if (fd >= 0) {
    close(fd);
    return kReady;
  }
  if (errno != ENOENT) return kOffLine;
  return access(DirectoryOf(path).c_str(), W_OK | X_OK) == 0 ? kReady : kOffLine;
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
