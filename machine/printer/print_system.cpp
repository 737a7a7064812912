#include "machine/printer/print_system.h"

#include <cups/cups.h>

#include <memory>
#include <string_view>

#include "machine/printer/printer.h"

namespace machine::printer {

namespace {

using namespace machine::printer_status;

constexpr uint8_t kReadyStatus = kNotBusy | kSelected;
constexpr uint8_t kOffLineStatus = kNotBusy;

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

}  // namespace

uint8_t QueueStatus(const std::string& queue) {
  const DestinationHandle dest = FindQueue(queue);
  if (!dest) return kOffLineStatus;
  const std::string_view state = Option(*dest, "printer-state");  // 3 idle, 4 printing, 5 stopped
  const std::string_view reasons = Option(*dest, "printer-state-reasons");
  if (state == "5" || Option(*dest, "printer-is-accepting-jobs") == "false" ||
      HasReason(reasons, "paused") || HasReason(reasons, "offline")) {
    return kOffLineStatus;
  }
  if (HasReason(reasons, "media-empty") || HasReason(reasons, "media-needed")) {
    return kReadyStatus | kOutOfPaper;
  }
  if (HasReason(reasons, "-error")) return kReadyStatus | kIoError;
  return kReadyStatus;
}

bool SpoolRawJob(const std::string& queue, const std::string& bytes) {
  const DestinationHandle dest = FindQueue(queue);
  if (!dest) return false;
  const int job = cupsCreateJob(CUPS_HTTP_DEFAULT, dest->name, "Vaultix report", 0, nullptr);
  if (job == 0) return false;
  if (cupsStartDocument(CUPS_HTTP_DEFAULT, dest->name, job, "report", CUPS_FORMAT_RAW, 1) !=
      HTTP_STATUS_CONTINUE) {
    return false;
  }
  const bool written =
      cupsWriteRequestData(CUPS_HTTP_DEFAULT, bytes.data(), bytes.size()) == HTTP_STATUS_CONTINUE;
  const bool finished = cupsFinishDocument(CUPS_HTTP_DEFAULT, dest->name) == IPP_STATUS_OK;
  return written && finished;
}

}  // namespace machine::printer
