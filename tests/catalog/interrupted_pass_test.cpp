// A logging pass killed at every moment it changes the disk: the catalog is left as
// it was or as the whole pass makes it, and the next pass gives one clean logging.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "catalog/catalog_lock.h"
#include "tests/catalog/logging_fixture.h"

namespace catalog {
namespace {

using fixture::CatalogFiles;

class InterruptedPass : public fixture::LoggingFixture {};

TEST_F(InterruptedPass, AKillAtAnyMomentLeavesTheCatalogBeforeOrAfterAndTheNextPassIsClean) {
  bool logged = false;
  const int calls = ChangingCallsOf([&logged] { logged = LogTape(); });
  ASSERT_TRUE(logged);
  const CatalogFiles clean = Now();
  ASSERT_NE(clean.data, before_.data);
  ASSERT_EQ(clean.index, before_.index + fixture::Title("Monday") + fixture::Title("Tuesday") +
                             fixture::Title("Wednesday"));
  ASSERT_GT(calls, 20);

  int before_seen = 0, after_seen = 0;
  for (int n = 1; n <= calls; ++n) {
    Restore(before_);
    ASSERT_TRUE(KilledAtCall(n)) << "call " << n << " of " << calls;
    const CatalogFiles raw = Now();
    // Each file is whole, and the records never point past the index.
    EXPECT_TRUE(raw.data == before_.data || raw.data == clean.data) << "data file at call " << n;
    EXPECT_TRUE(raw.index == before_.index || raw.index == clean.index) << "index file at call " << n;
    EXPECT_FALSE(raw.data == clean.data && raw.index == before_.index) << "call " << n;

    Settle();
    const CatalogFiles settled = Now();
    EXPECT_TRUE(settled == before_ || settled == clean) << "settled after call " << n;
    (settled == before_ ? before_seen : after_seen)++;

    EXPECT_TRUE(LogTape()) << "pass after call " << n;
    EXPECT_TRUE(Now() == clean) << "logged again after call " << n;
  }
  EXPECT_GT(before_seen, 0);
  EXPECT_GT(after_seen, 0);
}

}  // namespace
}  // namespace catalog
