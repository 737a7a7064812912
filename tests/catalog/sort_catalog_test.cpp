// The "Sort Directory" command over catalogs in a DOS sandbox.
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <csignal>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "catalog/commands.h"
#include "catalog/current_catalog.h"
#include "catalog/sort_table.h"
#include "machine/console/headless.h"
#include "machine/console/key_codes.h"
#include "machine/console/session.h"
#include "tests/catalog/catalog_fixture.h"
#include "tests/support/dos_sandbox.h"

namespace catalog {
namespace {

using fixture::Join;
using fixture::Record;
using test_support::DosSandbox;

class SortCatalogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    catalog::CommandLineParameter.clear();
    catalog::CurrentDataName = "DATA\\CAT";
    sandbox_.WriteFile("DATA/CAT.IND", fixture::Title("T"));
  }
  void Catalog(const std::string& bytes) { sandbox_.WriteFile("DATA/CAT.DTA", bytes); }
  std::string CatalogNow() { return sandbox_.ReadFile("DATA/CAT.DTA"); }

  DosSandbox sandbox_;
};

TEST_F(SortCatalogTest, OrdersByNameAndKeepsOneOfEachName) {
  const std::string c = Record("C.C ", 3, "", 0);
  const std::string a_described = Record("A.A ", 1, "x", 1);
  const std::string b = Record("B.B ", 2, "", 0);
  const std::string a_plain = Record("A.A ", 4, "", 2);
  const std::string marked = Record("DELETEDFILE", 5, "keep me", 0);
  const std::string z = Record("Z.Z ", 6, "", 0);
  Catalog(Join({c, a_described, b, a_plain, marked, z}));
  SortCatalog();
  EXPECT_EQ(CatalogNow(), Join({a_described, b, c, z}));
  EXPECT_TRUE(std::filesystem::exists(sandbox_.Host("VAULTIX.111")));
  EXPECT_EQ(std::filesystem::file_size(sandbox_.Host("VAULTIX.111")), 0u);
  EXPECT_FALSE(std::filesystem::exists(sandbox_.Host("DATA/CAT.$$$")));
  // The last pass orders by the first character: of the order the later characters
  // left (A.A, A.A, B.B, C.C, Z.Z, DELETEDFILE) it moves the last two. The pass
  // number's place then counts the records written.
  EXPECT_EQ(machine::headless::TextAt(13, 19, 25), "Writing Sort back to Disk");
  EXPECT_EQ(machine::headless::TextAt(13, 16, 34), "Reading file into Sorting Array: 6");
  EXPECT_EQ(machine::headless::TextAt(30, 22, 5), "    1");
  EXPECT_EQ(machine::headless::TextAt(30, 21, 6), "     2");
  EXPECT_EQ(machine::headless::TextAt(30, 20, 5), "    5");
  EXPECT_EQ(machine::headless::AttributeAt(13, 19), 0x1E);
}

TEST_F(SortCatalogTest, ThreeEqualNamesKeepOnlyTheFirstDescribed) {
  const std::string first = Record("SAME.TXT ", 1, "described", 0);
  const std::string second = Record("SAME.TXT ", 2, "", 0);
  const std::string third = Record("SAME.TXT ", 3, "", 0);
  // Already in order, so no pass exchanges them.
  Catalog(Join({first, second, third}));
  SortCatalog();
  EXPECT_EQ(CatalogNow(), first);
}

// The limit counts the names a sort would leave, not the records the file holds:
// a catalog whose names fit is always sortable.
TEST_F(SortCatalogTest, TheLimitCountsTheNamesThatWouldRemain) {
  struct Case {
    const char* what;
    uint32_t names;
    uint32_t copies;  // records of each name
    uint32_t marked;  // records named DELETEDFILE besides
    bool sorted;
  };
  const Case cases[] = {
      {"a tape of 24,000 names logged twice", 24000, 2, 0, true},
      {"25,999 names and 3,000 marked records", kSortCapacity, 1, 3000, true},
      {"26,000 names", kSortCapacity + 1, 1, 0, false},
  };
  const auto name = [](uint32_t k) { return "N" + std::to_string(100000 + k) + ".X "; };
  for (const Case& c : cases) {
    std::string records;
    records.reserve(std::size_t{c.names * c.copies + c.marked} * kCatalogRecordSize);
    for (uint32_t copy = 0; copy < c.copies; ++copy) {
      for (uint32_t k = 0; k < c.names; ++k) records += Record(name(c.names - 1 - k), static_cast<int32_t>(copy), "", 0);
    }
    for (uint32_t k = 0; k < c.marked; ++k) records += Record(std::string(kDeletedName), 0, "", 0);
    Catalog(records);
    if (!c.sorted) machine::headless::QueueKey(machine::key::kEnter);
    SortCatalog();
    EXPECT_EQ(machine::headless::PendingKeys(), 0u) << c.what << ": the message shown only when refused";
    const std::string now = CatalogNow();
    if (!c.sorted) {
      EXPECT_TRUE(now == records) << c.what << ": left as it was";
      continue;
    }
    ASSERT_EQ(now.size(), std::size_t{c.names} * kCatalogRecordSize) << c.what;
    for (uint32_t k = 0; k < c.names; ++k) {
      ASSERT_EQ(now.substr(std::size_t{k} * kCatalogRecordSize, 13), Record(name(k), 0, "", 0).substr(0, 13))
          << c.what << ": one record of each name, in order";
    }
  }
}

TEST_F(SortCatalogTest, SortedCatalogIsRewrittenByteForByte) {
  const std::string records = Join({Record("A ", 1, "d", 0, 'q'), Record("A.B ", 2, "", 0, 'r'),
                                    Record("AUTOEXEC.BAT", 3, "", 0, 's'), Record("B.B", 4, "", 0, 't')});
  Catalog(records);
  SortCatalog();
  EXPECT_EQ(CatalogNow(), records);
}

TEST_F(SortCatalogTest, ZeroOrOneRecordLeavesTheFileAlone) {
  for (const std::string& records : {std::string(), Record("DELETEDFILE", 1, "", 0)}) {
    Catalog(records + "tail");
    SortCatalog();
    EXPECT_EQ(CatalogNow(), records + "tail");
    EXPECT_EQ(machine::headless::TextAt(30, 20, 5), "    1");
    EXPECT_EQ(machine::headless::TextAt(30, 22, 5), "    0");
  }
}

TEST_F(SortCatalogTest, MissingOrOversizedCatalogIsRefusedUnchanged) {
  machine::headless::QueueKey(machine::key::kEnter);
  SortCatalog();
  EXPECT_EQ(machine::headless::PendingKeys(), 0u);
  EXPECT_FALSE(std::filesystem::exists(sandbox_.Host("DATA/CAT.DTA")));

  std::string big;
  for (uint32_t k = 0; k <= kSortCapacity; ++k) big += Record("Z" + std::to_string(k) + ".X ", 0, "", 0);
  Catalog(big);
  machine::headless::QueueKey(machine::key::kEnter);
  SortCatalog();
  EXPECT_EQ(machine::headless::PendingKeys(), 0u);
  EXPECT_EQ(CatalogNow(), big);
}

// What a killed sort leaves beside the data file is an incomplete work file: never
// taken for the catalog, and overwritten by the next sort.
TEST_F(SortCatalogTest, AWorkFileOfAKilledSortIsNeverTakenForTheCatalog) {
  const std::string partial = Record("HALF.DONE ", 1, "", 0).substr(0, 30);
  sandbox_.WriteFile("DATA/CAT.$$$", partial);
  machine::headless::QueueKey(machine::key::kEnter);
  SortCatalog();  // no data file: refused, the work file left alone
  EXPECT_EQ(machine::headless::PendingKeys(), 0u);
  EXPECT_FALSE(std::filesystem::exists(sandbox_.Host("DATA/CAT.DTA")));

  const std::string b = Record("B.B ", 2, "", 0);
  const std::string a = Record("A.A ", 1, "", 0);
  Catalog(Join({b, a}));
  SortCatalog();
  EXPECT_EQ(CatalogNow(), Join({a, b}));
  EXPECT_FALSE(std::filesystem::exists(sandbox_.Host("DATA/CAT.$$$")));
}

// DATA on a small file system that holds the catalog but not a second copy of it:
// the sort stops with the disk-full report, its work file gone, the catalog whole.
TEST_F(SortCatalogTest, ASortOnAFullDiskLeavesNoWorkFileBehind) {
  const std::filesystem::path data = sandbox_.Host("DATA");
  if (mount("tmpfs", data.c_str(), "tmpfs", 0, "size=256k") != 0) {
    GTEST_SKIP() << "cannot mount a small tmpfs on DATA (needs root): " << std::strerror(errno);
  }
  struct Unmount {
    const std::filesystem::path& at;
    ~Unmount() { umount2(at.c_str(), MNT_DETACH); }
  } unmount{data};
  const auto free_bytes = [&data] {
    struct statvfs fs {};
    statvfs(data.c_str(), &fs);
    return static_cast<uint64_t>(fs.f_bavail) * fs.f_frsize;
  };
  std::string records;
  for (uint32_t k = 0; k < 3000; ++k) records += Record(std::to_string(3000 - k) + ".DAT ", 0, "", 0);
  sandbox_.WriteFile("DATA/CAT.IND", fixture::Title("T"));
  Catalog(records);
  ASSERT_EQ(CatalogNow(), records) << "the catalog itself fits";
  const uint64_t free_before = free_bytes();
  ASSERT_LT(free_before, records.size()) << "a sorted copy must not fit";

  try {
    SortCatalog();
    ADD_FAILURE() << "the sort did not stop";
  } catch (const machine::ProgramEnded& ended) {
    EXPECT_EQ(ended.exit_code, 101);
    EXPECT_NE(ended.report.find("Runtime error 101"), std::string::npos) << ended.report;
  }
  EXPECT_FALSE(std::filesystem::exists(sandbox_.Host("DATA/CAT.$$$")));
  EXPECT_EQ(free_bytes(), free_before);
  EXPECT_EQ(CatalogNow(), records);
}

// A sort ended by SIGKILL at any moment leaves the whole old or the whole new catalog.
TEST_F(SortCatalogTest, KilledSortLosesNothing) {
  std::string old_bytes;
  for (uint32_t k = 0; k < kSortCapacity; ++k) {
    const uint32_t key = (k * 7919u) % 20000u;  // many duplicates, scrambled order
    old_bytes += Record(std::to_string(key) + ".DAT ", static_cast<int32_t>(k), k % 3 ? "" : "d", 0);
  }
  Catalog(old_bytes);
  const auto started = std::chrono::steady_clock::now();
  SortCatalog();
  const auto took = std::chrono::steady_clock::now() - started;
  const std::string new_bytes = CatalogNow();
  ASSERT_NE(new_bytes, old_bytes);

  // The kills spread a little past the sort's own time, as the child starts later.
  constexpr int kKills = 40;
  int old_seen = 0, new_seen = 0;
  for (int i = 0; i < kKills; ++i) {
    Catalog(old_bytes);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      SortCatalog();
      _exit(0);
    }
    std::this_thread::sleep_for(took * 5 * (i + 1) / (4 * kKills));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(std::filesystem::exists(sandbox_.Host("DATA/CAT.DTA"))) << "kill " << i;
    const std::string now = CatalogNow();
    if (now != old_bytes && now != new_bytes) {
      FAIL() << "kill " << i << " left " << now.size() << " bytes";
    }
    (now == old_bytes ? old_seen : new_seen)++;
  }
  EXPECT_GT(old_seen, 0);
}

}  // namespace
}  // namespace catalog
