#include "machine/printer/print_system.h"

#include <cups/cups.h>

#include <memory>
#include <string_view>

#include "machine/printer/printer.h"

namespace machine::printer {

namespace {

using namespace machine::printer_status;

struct DestinationDeleter {
  void operator()(cups_dest_t* dest) const { cupsFreeDests(1, dest); }
};
using DestinationHandle = std::unique_ptr<cups_dest_t, DestinationDeleter>;

DestinationHandle FindQueue(const std::string& queue) {
  return DestinationHandle(
      cupsGetNamedDest(CUPS_HTTP_DEFAULT, queue.empty() ? nullptr : queue.c_str(), nullptr));
}

std::string_view Option(const cups_dest_t& dest, const char* name) {
  const char* value = cupsGetOption(name, dest.num_options, dest.options);
  return value ? value : "";
}

bool HasReason(std::string_view reasons, std::string_view wanted) {
  return reasons.find(wanted) != std::string_view::npos;
}

bool Succeeded(ipp_status_t status) { return status <= IPP_STATUS_OK_EVENTS_COMPLETE; }

}  // namespace

uint8_t QueueStatus(const std::string& queue) {
  const DestinationHandle dest = FindQueue(queue);
  if (!dest) return kOffLine;
  constexpr std::string_view kStopped = "5";  // printer-state: 3 idle, 4 processing, 5 stopped
  const std::string_view reasons = Option(*dest, "printer-state-reasons");
  if (Option(*dest, "printer-state") == kStopped ||
      Option(*dest, "printer-is-accepting-jobs") == "false" || HasReason(reasons, "paused") ||
      HasReason(reasons, "offline")) {
    return kOffLine;
  }
  if (HasReason(reasons, "media-empty") || HasReason(reasons, "media-needed")) {
    return kReady | kOutOfPaper;
  }
  if (HasReason(reasons, "-error")) return kReady | kIoError;
  return kReady;
}

bool SpoolRawJob(const std::string& queue, const std::string& bytes) {
  const DestinationHandle dest = FindQueue(queue);
  if (!dest) return false;
  const int job = cupsCreateJob(CUPS_HTTP_DEFAULT, dest->name, "Vaultix report", 0, nullptr);
  if (job == 0) return false;
  if (cupsStartDocument(CUPS_HTTP_DEFAULT, dest->name, job, "report", CUPS_FORMAT_RAW, 1) !=
      HTTP_STATUS_CONTINUE) {
    cupsCancelJob2(CUPS_HTTP_DEFAULT, dest->name, job, 0);
    return false;
  }
  const bool written =
      cupsWriteRequestData(CUPS_HTTP_DEFAULT, bytes.data(), bytes.size()) == HTTP_STATUS_CONTINUE;
  const bool finished = Succeeded(cupsFinishDocument(CUPS_HTTP_DEFAULT, dest->name));
  if (!written && finished) cupsCancelJob2(CUPS_HTTP_DEFAULT, dest->name, job, 0);
  return written && finished;
}

}  // namespace machine::printer
