// A logging pass run with each of its host calls failing in turn (a full disk, a
// broken one, a refused one), the program's own and then its command interpreter's:
// the catalog is left as it was or as the whole pass makes it, no work file of the
// change stays in DATA, a run that met the failure tells the user, and the next pass
// gives one clean logging. The path index, built on a thread of its own beside the
// pass, is left as it was or as the whole pass makes it, with the catalog.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "catalog/current_catalog.h"
#include "tests/catalog/failing_disk.h"
#include "tests/catalog/logging_fixture.h"
#include "tests/support/failing_host_calls.h"

namespace catalog {
namespace {

namespace fs = std::filesystem;
using fixture::CatalogState;
using fixture::Ending;
using fixture::ExpectFailureTold;
using fixture::LogNewFilesCommand;
using fixture::RunCommand;
using fixture::RunSeen;
using fixture::StrayFilesOfData;

class FailingDiskLogging : public fixture::LoggingFixture, public ::testing::WithParamInterface<int> {
 protected:
  // The catalog and path index one whole pass makes, then the catalog before it
  // again, without a path index.
  CatalogState CleanLogging() {
    EXPECT_EQ(RunCommand(LogNewFilesCommand).ending, Ending::kDone);
    const CatalogState clean = State();
    EXPECT_NE(clean.files, before_);
    EXPECT_FALSE(clean.members.empty());
    Prepare();
    return clean;
  }
  void Prepare() const {
    Restore(before_);
    CurrentDataName.clear();
  }

  // Each row: the catalog as before or as after, no work file of the change left in
  // DATA nor the members handed over, a failure told unless the whole change was made, and what a failure left
  // does not spoil the next pass.
  void CheckRow(int n, bool failed, const RunSeen& seen, const CatalogState& clean, int& before_seen) {
    const CatalogState before{before_, {}};
    const CatalogState now = State();
    EXPECT_TRUE(now == before || now == clean) << "call " << n << " (" << seen.text << ")";
    const std::set<std::string> stray = StrayFilesOfData(sandbox_.Host("DATA"));
    EXPECT_TRUE(stray.empty()) << "call " << n << " left " << *stray.begin();
    // Only its own deletion failing, in a pass that went on, leaves it.
    if (seen.ending != Ending::kDone) EXPECT_FALSE(fs::exists(sandbox_.Host("TAPEDIR.MEM"))) << "call " << n;
    if (!failed) {
      EXPECT_EQ(seen.ending, Ending::kDone) << seen.text;
      EXPECT_TRUE(now == clean);
      return;
    }
    ExpectFailureTold(seen, now == clean, n);
    if (now != before) return;
    ++before_seen;
    EXPECT_EQ(RunCommand(LogNewFilesCommand).ending, Ending::kDone) << "pass after call " << n;
    EXPECT_TRUE(State() == clean) << "logged again after call " << n;
  }
};

TEST_P(FailingDiskLogging, LeavesTheCatalogBeforeOrAfterAndSaysSo) {
  const CatalogState clean = CleanLogging();
  int before_seen = 0;
  const int calls = test_support::EveryHostCallFailing(
      GetParam(), [this] { Prepare(); }, [] { return RunCommand(LogNewFilesCommand); },
      [&](int n, bool failed, const RunSeen& seen) { CheckRow(n, failed, seen, clean, before_seen); });
  EXPECT_GT(calls, 20);
  EXPECT_GT(before_seen, 0);
}

// The same with the host calls of the command interpreter failing, which runs the
// tape program's batch file, gathers each volume's listing into TAPEDIR.TXT and
// deletes the listing.
TEST_P(FailingDiskLogging, TheInterpretersFailuresLeaveTheCatalogBeforeOrAfterAndSaySo) {
  const CatalogState clean = CleanLogging();
  int before_seen = 0;
  const int calls = test_support::EveryChildHostCallFailing(
      GetParam(), [this] { Prepare(); }, [] { return RunCommand(LogNewFilesCommand); },
      [&](int n, bool failed, const RunSeen& seen) { CheckRow(n, failed, seen, clean, before_seen); });
  EXPECT_GT(calls, 5);
  EXPECT_GT(before_seen, 0);
}

INSTANTIATE_TEST_SUITE_P(EachHostFailure, FailingDiskLogging, ::testing::ValuesIn(test_support::kHostFailures),
                         test_support::HostFailureName);

}  // namespace
}  // namespace catalog
