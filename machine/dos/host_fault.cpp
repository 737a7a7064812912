#include "machine/dos/host_fault.h"

#include <cerrno>

#include "machine/dos/host_fs.h"

namespace machine::dos::host {
namespace detail {

int calls_to_failure = 0;

namespace {
int failure_errno = 0;
bool failed = false;
}  // namespace

bool ChosenFailureSlow() {
  if (--calls_to_failure != 0) return false;
  failed = true;
  errno = failure_errno;
  return true;
}

}  // namespace detail

void FailHostCall(int n, int host_errno) {
  detail::calls_to_failure = n;
  detail::failure_errno = host_errno;
  detail::failed = false;
}

bool HostCallFailed() { return detail::failed; }

}  // namespace machine::dos::host
