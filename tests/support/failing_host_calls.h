// A command run again and again with one host call failing: the first, the second,
// and so on, until a run makes every call it needs without meeting the failure.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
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

// The same for the child programs run() starts (a command interpreter running a
// batch file or a COPY): each child's nth host call fails, through the setting
// VAULTIX_FAIL_HOST_CALL that the DOS layer of every program reads at start. A
// child that meets its failure leaves a mark file, which tells `failed`.
template <typename Prepare, typename Run, typename Check>
int EveryChildHostCallFailing(int host_errno, Prepare prepare, Run run, Check check, int most_calls = 2000) {
  const std::filesystem::path mark =
      std::filesystem::temp_directory_path() / ("vaultix-failed-host-call-" + std::to_string(::getpid()));
  for (int n = 1; n <= most_calls; ++n) {
    prepare();
    std::filesystem::remove(mark);
    const std::string setting = std::to_string(n) + ":" + std::to_string(host_errno) + ":" + mark.string();
    ::setenv("VAULTIX_FAIL_HOST_CALL", setting.c_str(), 1);
    const auto seen = run();
    ::unsetenv("VAULTIX_FAIL_HOST_CALL");
    const bool failed = std::filesystem::remove(mark);
    check(n, failed, seen);
    if (!failed) return n - 1;
    if (::testing::Test::HasFatalFailure()) return n;
  }
  ADD_FAILURE() << "the child programs never ran without meeting the failure";
  return most_calls;
}

}  // namespace test_support
