// The test's chosen failure of a host call (FailHostCall in host_fs.h), for the
// files that make the host calls.
#pragma once

namespace machine::dos::host::detail {

extern int calls_to_failure;  // 0: no failure chosen

bool ChosenFailureSlow();

// Whether this call is the one to fail; errno is then its error. One compare when
// no failure is chosen.
inline bool IsChosenFailure() { return calls_to_failure != 0 && ChosenFailureSlow(); }

}  // namespace machine::dos::host::detail
