// Locks between programs: one holder at a time, the lock file gone when let go, and a
// lock whose holder was killed taken over.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <utility>

#include "machine/dos/file_lock.h"
#include "temp_drive.h"
#include "tests/support/failing_host_calls.h"

namespace machine::dos {
namespace {

class FileLockTest : public testing::TempDriveTest {};

TEST_F(FileLockTest, OneHolderAtATimeAndNothingLeftWhenLetGo) {
  Outcome<FileLock> first = TakeFileLock("CAT.LCK");
  ASSERT_TRUE(first.ok());
  EXPECT_TRUE(first.value.held());
  EXPECT_TRUE(HostExists("CAT.LCK"));
  // Another open of the file is another holder, in this program as in another.
  EXPECT_EQ(TakeFileLock("cat.lck").error, Error::LockViolation);
  EXPECT_TRUE(TakeFileLock("OTHER.LCK").ok()) << "another lock is free";

  FileLock moved = std::move(first.value);
  EXPECT_FALSE(first.value.held());
  EXPECT_EQ(TakeFileLock("CAT.LCK").error, Error::LockViolation) << "the lock moved with its holder";
  moved = FileLock();
  EXPECT_FALSE(HostExists("CAT.LCK"));
  EXPECT_TRUE(TakeFileLock("CAT.LCK").ok());
}

TEST_F(FileLockTest, WhereNoLockFileCanBeMadeTheCreateErrorIsGiven) {
  EXPECT_EQ(TakeFileLock("NODIR\\CAT.LCK").error, Error::PathNotFound);
  MakeDirectories("CAT.LCK");
  EXPECT_EQ(TakeFileLock("CAT.LCK").error, Error::AccessDenied);
}

// Each host call of taking a lock failing in turn: the lock is held, or the error
// given and no lock held; a lock file made for the failed lock is gone again, and one
// left by a killed holder stays as it was.
TEST_F(FileLockTest, AFailedLockLeavesTheLockFilesAsTheyWere) {
  for (const int host_errno : test_support::kHostFailures) {
    for (const bool left_before : {false, true}) {
      SCOPED_TRACE(std::to_string(host_errno) + (left_before ? ", a lock file left before" : ", no lock file"));
      test_support::EveryHostCallFailing(
          host_errno,
          [&] {
            std::filesystem::remove("CAT.LCK");
            if (left_before) std::ofstream("CAT.LCK");
          },
          [] { return TakeFileLock("CAT.LCK"); },
          [&](int n, bool failed, const Outcome<FileLock>& lock) {
            EXPECT_EQ(lock.ok(), lock.value.held()) << "call " << n;
            if (lock.ok()) return;
            EXPECT_TRUE(failed) << "call " << n;
            EXPECT_EQ(HostExists("CAT.LCK"), left_before) << "call " << n;
          });
    }
  }
}

// A holder killed with SIGKILL leaves its lock file; the next program takes it over.
TEST_F(FileLockTest, TheLockOfAKilledHolderIsTakenOver) {
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t holder = fork();
  ASSERT_GE(holder, 0);
  if (holder == 0) {
    const Outcome<FileLock> lock = TakeFileLock("CAT.LCK");
    const char taken = lock.ok() ? 'y' : 'n';
    if (write(ready[1], &taken, 1) != 1) _exit(1);
    pause();
    _exit(0);
  }
  char taken = 0;
  ASSERT_EQ(read(ready[0], &taken, 1), 1);
  ASSERT_EQ(taken, 'y');
  EXPECT_EQ(TakeFileLock("CAT.LCK").error, Error::LockViolation);
  kill(holder, SIGKILL);
  waitpid(holder, nullptr, 0);
  close(ready[0]);
  close(ready[1]);
  EXPECT_TRUE(HostExists("CAT.LCK")) << "left by the killed holder";
  EXPECT_TRUE(TakeFileLock("CAT.LCK").ok());
}

}  // namespace
}  // namespace machine::dos
