// A logging pass keeps every member of the tape in the catalog's path index, in step
// with the catalog: logging a volume again replaces its members, and a pass killed
// at any moment leaves catalog and path index both as before or both as after.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "catalog/catalog_lock.h"
#include "tests/catalog/logging_fixture.h"

namespace catalog {
namespace {

using fixture::CatalogState;

class PathIndexPass : public fixture::LoggingFixture {
 protected:
  static bool Has(const std::vector<std::string>& rows, const std::string& row) {
    return std::find(rows.begin(), rows.end(), row) != rows.end();
  }
};

TEST_F(PathIndexPass, EveryMemberOfEveryVolumeIsIndexedOnceHoweverOftenItIsLogged) {
  ASSERT_TRUE(LogTape());
  const std::vector<std::string> rows = Members();
  // 700 + 700 + 500 files, SHARED.DAT on each volume, two README.TXT, the folders
  // and each volume's top directory.
  EXPECT_EQ(rows.size(), 700u + 700 + 500 + 3 + 2 + 2 + 3);
  EXPECT_TRUE(Has(rows, "Monday|./DOCS/README.TXT|f|100"));
  EXPECT_TRUE(Has(rows, "Monday|./DOS/|d|0"));
  EXPECT_TRUE(Has(rows, "Tuesday|./SHARED.DAT|f|20"));
  EXPECT_TRUE(Has(rows, "Wednesday|./C1499.DAT|f|2"));
  EXPECT_FALSE(std::filesystem::exists(sandbox_.Host("TAPEDIR.MEM")));

  ASSERT_TRUE(LogTape());
  EXPECT_EQ(Members(), rows);
}

// Without its members the path index would fall behind the catalog: the pass stops.
TEST_F(PathIndexPass, APassWhoseMembersCannotBeHandedOverChangesNothing) {
  std::filesystem::create_directories(sandbox_.Host("TAPEDIR.MEM"));
  EXPECT_FALSE(LogTape());
  EXPECT_EQ(machine::headless::TextAt(20, 24, 30), "Error - Can't write the path i");
  EXPECT_TRUE(Now() == before_);
  EXPECT_FALSE(std::filesystem::exists(sandbox_.Host("DATA/CAT.DB")));
}

TEST_F(PathIndexPass, AKillAtAnyMomentLeavesCatalogAndPathIndexInStep) {
  ASSERT_TRUE(LogTape());
  const CatalogState first = State();
  // Tuesday's volume is written again with a file more.
  std::ofstream(sandbox_.Host("CONTENT2/LATE.DAT")) << "late";
  std::filesystem::remove(sandbox_.Host("TAPE/VOL2.TAR"));
  ASSERT_EQ(std::system(("tar --create --sort=name --file='" + sandbox_.Host("TAPE/VOL2.TAR").string() +
                         "' --label=Tuesday --directory='" + sandbox_.Host("CONTENT2").string() + "' .")
                            .c_str()),
            0);
  const std::string first_index = sandbox_.ReadFile("DATA/CAT.DB");
  bool logged = false;
  const int calls = ChangingCallsOf([&logged] { logged = LogTape(); });
  ASSERT_TRUE(logged);
  const CatalogState second = State();
  ASSERT_TRUE(Has(second.members, "Tuesday|./LATE.DAT|f|4"));
  ASSERT_EQ(second.members.size(), first.members.size() + 1);

  int before_seen = 0, after_seen = 0;
  for (int n = 1; n <= calls; ++n) {
    Restore(first.files);
    sandbox_.WriteFile("DATA/CAT.DB", first_index);
    ASSERT_TRUE(State() == first) << "call " << n;
    ASSERT_TRUE(KilledAtCall(n)) << "call " << n << " of " << calls;
    Settle();
    const CatalogState settled = State();
    EXPECT_TRUE(settled == first || settled == second) << "settled after call " << n;
    (settled == first ? before_seen : after_seen)++;
    EXPECT_TRUE(LogTape()) << "pass after call " << n;
    EXPECT_TRUE(State() == second) << "logged again after call " << n;
  }
  EXPECT_GT(before_seen, 0);
  EXPECT_GT(after_seen, 0);
}

}  // namespace
}  // namespace catalog
