#include "machine/dos/host_fault.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "machine/dos/host_fs.h"

namespace machine::dos::host {
namespace detail {
namespace {

int failure_errno = 0;
bool failed = false;
std::string failure_mark;  // the host file made when the failure is met, if any

// For tests of child programs, which a test cannot reach in their own process:
// VAULTIX_FAIL_HOST_CALL="N:ERRNO:MARK" makes the Nth host call of the program
// started with it fail as FailHostCall(N, ERRNO) would, and that call makes the
// host file MARK (when given) so the test learns it was met. Read once before
// main and removed from the environment, so the program's own children run whole;
// unset, it costs one lookup at start.
int CallsToFailureFromEnvironment() {
  const char* setting = std::getenv("VAULTIX_FAIL_HOST_CALL");
  if (setting == nullptr) return 0;
  const std::string text = setting;
  ::unsetenv("VAULTIX_FAIL_HOST_CALL");
  const std::size_t first = text.find(':');
  const std::size_t second = first == std::string::npos ? first : text.find(':', first + 1);
  if (second == std::string::npos) return 0;
  failure_errno = std::atoi(text.c_str() + first + 1);
  failure_mark = text.substr(second + 1);
  return std::atoi(text.c_str());
}

void MakeMark() {
  if (failure_mark.empty()) return;
  const int fd = ::open(failure_mark.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
  if (fd >= 0) ::close(fd);
}

}  // namespace

int calls_to_failure = CallsToFailureFromEnvironment();

bool ChosenFailureSlow() {
  if (--calls_to_failure != 0) return false;
  failed = true;
  MakeMark();
  errno = failure_errno;
  return true;
}

}  // namespace detail

void FailHostCall(int n, int host_errno) {
  detail::calls_to_failure = n;
  detail::failure_errno = host_errno;
  detail::failed = false;
  detail::failure_mark.clear();
}

bool HostCallFailed() { return detail::failed; }

}  // namespace machine::dos::host
