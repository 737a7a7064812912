// The print system's side of the printer port: a queue's state as a BIOS status, and
// one raw text job sent to a queue. Without the print system's library on the host
// every queue reads as off line and refuses jobs.
#pragma once

#include <cstdint>
#include <string>

namespace machine::printer {

// queue empty: the default destination.
uint8_t QueueStatus(const std::string& queue);
// Sends the bytes as one raw job; false when the print system refused it.
bool SpoolRawJob(const std::string& queue, const std::string& bytes);

}  // namespace machine::printer
