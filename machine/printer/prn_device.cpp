#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <map>
#include <string>

#include "machine/dos/devices.h"
#include "machine/printer/destination.h"
#include "machine/printer/print_system.h"
#include "machine/printer/printer.h"

namespace machine {

namespace {

using dos::Error;

// One open PRN: for a queue the job's bytes gather until it is closed; for a device
// or a file they go straight to its descriptor.
struct PrinterJob {
  printer::Destination destination;
  int fd = -1;
  std::string spooled;
};

std::map<int, PrinterJob> jobs;
int next_job = 1;

dos::Outcome<int> OpenJob() {
  PrinterJob job;
  job.destination = printer::ConfiguredDestination();
  const std::string& path = job.destination.name;
  if (job.destination.kind == printer::DestinationKind::kDevice) {
    job.fd = open(path.c_str(), O_WRONLY | O_CLOEXEC);
  } else if (job.destination.kind == printer::DestinationKind::kFile) {
    job.fd = open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  }
  if (job.destination.kind != printer::DestinationKind::kPrintSystem && job.fd < 0) {
    return dos::FromErrno(errno);
  }
  const int number = next_job++;
  jobs.emplace(number, std::move(job));
  return number;
}

Error WriteJob(int number, std::span<const uint8_t> data) {
  const auto found = jobs.find(number);
  if (found == jobs.end()) return Error::InvalidHandle;
  PrinterJob& job = found->second;
  if (job.fd < 0) {
    job.spooled.append(reinterpret_cast<const char*>(data.data()), data.size());
    return Error::None;
  }
  for (std::size_t done = 0; done < data.size();) {
    const ssize_t n = write(job.fd, data.data() + done, data.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return Error::DiskWriteError;
    done += static_cast<std::size_t>(n);
  }
  return Error::None;
}

Error CloseJob(int number) {
  const auto found = jobs.find(number);
  if (found == jobs.end()) return Error::InvalidHandle;
  PrinterJob job = std::move(found->second);
  jobs.erase(found);
  if (job.fd >= 0) return close(job.fd) == 0 ? Error::None : Error::DiskWriteError;
  return printer::SpoolRawJob(job.destination.name, job.spooled) ? Error::None
                                                                  : Error::DiskWriteError;
}

}  // namespace

void ConnectPrinterPort() { dos::RegisterPrinterDevice({OpenJob, WriteJob, CloseJob}); }

}  // namespace machine
