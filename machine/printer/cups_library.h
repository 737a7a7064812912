// The print system's client library, loaded only when a queue is asked for its
// status or sent a job: it brings in its own network, security and Kerberos
// libraries, which a program that never prints should not carry. A library that
// cannot be loaded, or lacks a call, leaves Calls() empty; the callers read that
// as a print system that is not there (a queue that is off line).
#pragma once

#include <cups/cups.h>

#include <string>

namespace machine::printer::cups {

struct Library {
  decltype(&::cupsGetNamedDest) get_named_dest;
  decltype(&::cupsFreeDests) free_dests;
  decltype(&::cupsGetOption) get_option;
  decltype(&::cupsCreateJob) create_job;
  decltype(&::cupsStartDocument) start_document;
  decltype(&::cupsWriteRequestData) write_request_data;
  decltype(&::cupsFinishDocument) finish_document;
  decltype(&::cupsCancelJob2) cancel_job;
};

// Loaded on the first call and kept for the life of the process; nullptr when the
// library or one of its calls is missing.
const Library* Calls();

// The shared object Calls() loads ("libcups.so.2"); a later Calls() tries the new
// name. For tests of a host without the print system.
void UseLibraryFile(const std::string& file);

}  // namespace machine::printer::cups
