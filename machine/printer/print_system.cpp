#include "machine/printer/print_system.h"

#include <memory>
#include <string_view>

#include "machine/printer/cups_library.h"
#include "machine/printer/printer.h"

namespace machine::printer {

namespace {

using namespace machine::printer_status;

struct DestinationDeleter {
  const cups::Library* calls;
  void operator()(cups_dest_t* dest) const { calls->free_dests(1, dest); }
};
using DestinationHandle = std::unique_ptr<cups_dest_t, DestinationDeleter>;

// Empty when the queue does not exist or the print system's library is missing.
DestinationHandle FindQueue(const cups::Library* calls, const std::string& queue) {
  if (calls == nullptr) return DestinationHandle(nullptr, {calls});
  return DestinationHandle(
      calls->get_named_dest(CUPS_HTTP_DEFAULT, queue.empty() ? nullptr : queue.c_str(), nullptr),
      {calls});
}

std::string_view Option(const cups::Library& calls, const cups_dest_t& dest, const char* name) {
  const char* value = calls.get_option(name, dest.num_options, dest.options);
  return value ? value : "";
}

bool HasReason(std::string_view reasons, std::string_view wanted) {
  return reasons.find(wanted) != std::string_view::npos;
}

bool Succeeded(ipp_status_t status) { return status <= IPP_STATUS_OK_EVENTS_COMPLETE; }

}  // namespace

uint8_t QueueStatus(const std::string& queue) {
  const cups::Library* calls = cups::Calls();
  const DestinationHandle dest = FindQueue(calls, queue);
  if (!dest) return kOffLine;
  constexpr std::string_view kStopped = "5";  // printer-state: 3 idle, 4 processing, 5 stopped
  const std::string_view reasons = Option(*calls, *dest, "printer-state-reasons");
  if (Option(*calls, *dest, "printer-state") == kStopped ||
      Option(*calls, *dest, "printer-is-accepting-jobs") == "false" || HasReason(reasons, "paused") ||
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
  const cups::Library* calls = cups::Calls();
  const DestinationHandle dest = FindQueue(calls, queue);
  if (!dest) return false;
  const int job = calls->create_job(CUPS_HTTP_DEFAULT, dest->name, "Vaultix report", 0, nullptr);
  if (job == 0) return false;
  if (calls->start_document(CUPS_HTTP_DEFAULT, dest->name, job, "report", CUPS_FORMAT_RAW, 1) !=
      HTTP_STATUS_CONTINUE) {
    calls->cancel_job(CUPS_HTTP_DEFAULT, dest->name, job, 0);
    return false;
  }
  const bool written = calls->write_request_data(CUPS_HTTP_DEFAULT, bytes.data(), bytes.size()) ==
                       HTTP_STATUS_CONTINUE;
  const bool finished = Succeeded(calls->finish_document(CUPS_HTTP_DEFAULT, dest->name));
  if (!written && finished) calls->cancel_job(CUPS_HTTP_DEFAULT, dest->name, job, 0);
  return written && finished;
}

}  // namespace machine::printer
