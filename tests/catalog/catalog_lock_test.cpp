// The writers' locks on a disk that fails: a lock that cannot be taken for another
// reason than an unwritable directory refuses the command with a message, as a lock
// another program holds does, instead of letting it change the files unguarded.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "catalog/catalog_lock.h"
#include "catalog/current_catalog.h"
#include "machine/console/headless.h"
#include "machine/console/session.h"
#include "tests/support/dos_sandbox.h"
#include "tests/support/failing_host_calls.h"

namespace catalog {
namespace {

struct LockSeen {
  bool refused = false;
  bool held = false;
  std::string message;
};

template <typename Take>
LockSeen TryLock(Take take) {
  try {
    const std::optional<machine::dos::FileLock> lock = take();
    return {!lock.has_value(), lock && lock->held(), {}};
  } catch (const machine::headless::KeysExhausted&) {
    std::string shown = machine::headless::TextAt(20, 24, 61);
    shown.erase(shown.find_last_not_of(' ') + 1);
    return {true, false, shown};
  } catch (const machine::ProgramEnded& ended) {  // settling what an ended writer left
    return {true, false, ended.report};
  }
}

TEST(WritersLocks, AFailingDiskRefusesTheCommandInsteadOfGoingOnUnlocked) {
  const struct {
    const char* what;
    std::optional<machine::dos::FileLock> (*take)();
    std::string refusal;
  } locks[] = {
      {"catalog", TakeCurrentCatalog, "Error - Can't lock DATA\\CAT.LCK!"},
      {"logging work files", TakeTapeWorkFiles, "Error - Can't lock VAULTIX.LCK!"},
  };
  for (const auto& lock : locks) {
    for (const int host_errno : {EIO, ENOSPC}) {
      SCOPED_TRACE(std::string(lock.what) + ", errno " + std::to_string(host_errno));
      test_support::DosSandbox sandbox;
      std::filesystem::create_directories(sandbox.Host("DATA"));
      CurrentDataName = "DATA\\CAT";
      int refused = 0;
      test_support::EveryHostCallFailing(
          host_errno, [] {}, [&] { return TryLock(lock.take); },
          [&](int n, bool failed, const LockSeen& seen) {
            if (seen.held) return;
            EXPECT_TRUE(failed && seen.refused) << "call " << n << ": goes on without the lock";
            EXPECT_TRUE(seen.message == lock.refusal || seen.message.starts_with("Runtime error"))
                << "call " << n << ": " << seen.message;
            ++refused;
          });
      EXPECT_GT(refused, 0);
      CurrentDataName.clear();
    }
  }
}

}  // namespace
}  // namespace catalog
