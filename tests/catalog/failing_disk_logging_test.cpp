// A logging pass run with each of its host calls failing in turn (a full disk, a
// broken one, a refused one): the catalog is left as it was or as the whole pass
// makes it, no work file of the change stays in DATA, a run that met the failure
// tells the user, and the next pass gives one clean logging.
#include <gtest/gtest.h>

#include "catalog/current_catalog.h"
#include "machine/dos/environment.h"
#include "tests/catalog/failing_disk.h"
#include "tests/catalog/logging_fixture.h"
#include "tests/support/failing_host_calls.h"

namespace catalog {
namespace {

using fixture::CatalogFiles;
using fixture::Ending;
using fixture::ExpectFailureTold;
using fixture::LogNewFilesCommand;
using fixture::RunCommand;
using fixture::RunSeen;
using fixture::StrayFilesOfData;

// The catalog's data and index only: the path index, a database beside them with
// work files of its own, is left out of these passes.
class FailingDiskLogging : public fixture::LoggingFixture, public ::testing::WithParamInterface<int> {
 protected:
  void SetUp() override {
    LoggingFixture::SetUp();
    machine::dos::SetEnvironment("VAULTIX_PATH_INDEX", "off");
  }
  void TearDown() override {
    machine::dos::SetEnvironment("VAULTIX_PATH_INDEX", "");
    LoggingFixture::TearDown();
  }
};

TEST_P(FailingDiskLogging, LeavesTheCatalogBeforeOrAfterAndSaysSo) {
  ASSERT_EQ(RunCommand(LogNewFilesCommand).ending, Ending::kDone);
  const CatalogFiles clean = Now();
  ASSERT_NE(clean, before_);

  int before_seen = 0, after_seen = 0;
  const int calls = test_support::EveryHostCallFailing(
      GetParam(), [this] { Restore(before_); CurrentDataName.clear(); }, [] { return RunCommand(LogNewFilesCommand); },
      [&](int n, bool failed, const RunSeen& seen) {
        const CatalogFiles now = Now();
        EXPECT_TRUE(now == before_ || now == clean) << "call " << n << " (" << seen.text << ")";
        EXPECT_TRUE(StrayFilesOfData(sandbox_.Host("DATA")).empty())
            << "call " << n << " left " << *StrayFilesOfData(sandbox_.Host("DATA")).begin();
        if (!failed) {
          EXPECT_EQ(seen.ending, Ending::kDone) << seen.text;
          EXPECT_TRUE(now == clean);
          return;
        }
        ExpectFailureTold(seen, now == clean, n);
        (now == before_ ? before_seen : after_seen)++;
        // What the failure left does not spoil the next pass.
        if (now == before_) {
          EXPECT_EQ(RunCommand(LogNewFilesCommand).ending, Ending::kDone) << "pass after call " << n;
          EXPECT_TRUE(Now() == clean) << "logged again after call " << n;
        }
      });
  EXPECT_GT(calls, 20);
  EXPECT_GT(before_seen, 0);
}

INSTANTIATE_TEST_SUITE_P(EachHostFailure, FailingDiskLogging, ::testing::ValuesIn(test_support::kHostFailures),
                         test_support::HostFailureName);

}  // namespace
}  // namespace catalog
