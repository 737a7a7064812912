// A command run again and again with one host call failing: the first, the second,
// and so on, until a run makes every call it needs without meeting the failure.
#pragma once

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "machine/dos/host_fs.h"

namespace test_support {

// The three ways a disk refuses: full, broken, not ours.
inline const int kHostFailures[] = {ENOSPC, EIO, EACCES};

inline std::string HostFailureName(const ::testing::TestParamInfo<int>& info) {
  switch (info.param) {
    case ENOSPC: return "DiskFull";
    case EIO: return "DiskBroken";
    case EACCES: return "AccessDenied";
    default: return "Errno" + std::to_string(info.param);
  }
}

// For n = 1, 2, ...: prepare(), then run() with the nth host call failing with
// host_errno, then check(n, failed, seen) with what run gave and whether it met its
// failure. Stops after the first run that did not (checked too, failed false) and
// gives the number of host calls that run made.
template <typename Prepare, typename Run, typename Check>
int EveryHostCallFailing(int host_errno, Prepare prepare, Run run, Check check, int most_calls = 20000) {
  for (int n = 1; n <= most_calls; ++n) {
    prepare();
    machine::dos::host::FailHostCall(n, host_errno);
    const auto seen = run();
    const bool failed = machine::dos::host::HostCallFailed();
    machine::dos::host::FailHostCall(0, 0);
    check(n, failed, seen);
    if (!failed) return n - 1;
    if (::testing::Test::HasFatalFailure()) return n;
  }
  ADD_FAILURE() << "the command never ran without meeting the failure";
  return most_calls;
}

}  // namespace test_support
