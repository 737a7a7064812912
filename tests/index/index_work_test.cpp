// The work copy of a path index, built from hand-over bytes: the volumes read go in,
// a title already held is replaced, what was there stays, hard links get their
// target's size, and an unfinished volume leaves nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "index/store/database.h"
#include "index/store/index_work.h"
#include "index/store/schema.h"
#include "tests/support/scratch_directory.h"
#include "tests/support/handover_source.h"

namespace index_store {
namespace {

namespace handover = index_handover;
using handover::Member;
using handover::MemberType;

struct Volume {
  std::string title;
  uint32_t number;
  std::vector<Member> members;
};

Member File(std::string path, uint64_t size) { return {MemberType::kFile, size, 1'600'000'000, std::move(path), ""}; }

std::string Bytes(const std::vector<Volume>& volumes, const std::vector<Member>& unfinished = {}) {
  std::string bytes;
  for (const Volume& volume : volumes) {
    for (const Member& member : volume.members) handover::AppendMember(bytes, member);
    handover::AppendVolumeEnd(bytes, {volume.number, volume.members.size(), volume.title});
  }
  for (const Member& member : unfinished) handover::AppendMember(bytes, member);
  return bytes;
}

class IndexWorkTest : public ::testing::Test {
 protected:
  std::string Live() const { return (scratch_.path() / "CAT.DB").string(); }
  std::string Work() const { return (scratch_.path() / "CAT.$$P").string(); }

  // One pass: the work copy built from bytes, then put in the live index's place.
  void Log(const std::string& bytes, int64_t logged = 100) {
    std::size_t at = 0;
    const handover::ByteSource source = test_support::SourceOf(bytes, at);
    std::string error;
    uint32_t volumes = 0;
    ASSERT_TRUE(BuildIndexWork(Live(), Work(), source, logged, volumes, error)) << error;
    volumes_read_ = volumes;
    std::filesystem::rename(Work(), Live());
  }

  // "title|path|type|size" of every member, in path order, and the text search's
  // rowids for a trigram query.
  std::vector<std::string> Rows() {
    Database database;
    EXPECT_TRUE(database.OpenReadOnly(Live()));
    Statement rows(database,
                   "SELECT v.title, m.path, m.type, m.size FROM member m JOIN volume v ON v.id = m.volume "
                   "ORDER BY m.path, v.title");
    std::vector<std::string> out;
    while (rows.Next() == Statement::Step::kRow) {
      out.push_back(std::string(rows.Bytes(0)) + "|" + std::string(rows.Bytes(1)) + "|" +
                    std::string(rows.Bytes(2)) + "|" + std::to_string(rows.Integer(3)));
    }
    return out;
  }
  int64_t TextMatches(std::string_view query) {
    Database database;
    EXPECT_TRUE(database.OpenOrCreate(Live()));
    EXPECT_TRUE(database.Execute("INSERT INTO member_text (member_text, rank) VALUES ('integrity-check', 0)"))
        << database.LastError();
    Statement count(database, "SELECT count(*) FROM member_text WHERE member_text MATCH ?1");
    count.Bind(1, query);
    EXPECT_EQ(count.Next(), Statement::Step::kRow);
    return count.Integer(0);
  }

  test_support::ScratchDirectory scratch_;
  uint32_t volumes_read_ = 0;
};

TEST_F(IndexWorkTest, AVolumeLoggedAgainReplacesItsRowsAndTheOthersStay) {
  Log(Bytes({{"Monday", 1, {File("./a/fstab", 1), File("./a/old.txt", 2)}},
             {"Tuesday", 2, {File("./b/fstab", 3)}}}));
  Log(Bytes({{"Monday", 1, {File("./a/fstab", 10), File("./a/new.txt", 20)}}}));
  EXPECT_EQ(Rows(), (std::vector<std::string>{"Monday|./a/fstab|f|10", "Monday|./a/new.txt|f|20",
                                              "Tuesday|./b/fstab|f|3"}));
  // The replaced rows left the text index too.
  EXPECT_EQ(TextMatches("\"old\""), 0);
  EXPECT_EQ(TextMatches("\"new\""), 1);
  EXPECT_EQ(TextMatches("\"fst\" AND \"tab\""), 2);
}

TEST_F(IndexWorkTest, AHardLinkHasItsTargetsSizeAndLinksKeepTheirTargets) {
  Log(Bytes({{"Monday", 1,
              {File("./lib/x.so", 4096), {MemberType::kHardLink, 0, 0, "./lib/y.so", "./lib/x.so"},
               {MemberType::kHardLink, 0, 0, "./lib/gone.so", "./lib/none.so"},
               {MemberType::kSymbolicLink, 0, 0, "./lib/z.so", "x.so"}}}}));
  EXPECT_EQ(Rows(), (std::vector<std::string>{"Monday|./lib/gone.so|h|0", "Monday|./lib/x.so|f|4096",
                                              "Monday|./lib/y.so|h|4096", "Monday|./lib/z.so|l|0"}));
}

TEST_F(IndexWorkTest, MembersOfAVolumeThatNeverEndedAreNotTaken) {
  Log(Bytes({{"Monday", 1, {File("./a/kept", 1)}}}, {File("./a/half", 1)}));
  EXPECT_EQ(volumes_read_, 1u);
  EXPECT_EQ(Rows(), std::vector<std::string>{"Monday|./a/kept|f|1"});
  EXPECT_EQ(TextMatches("\"hal\""), 0);
}

// Members enter the text index a chunk at a time while a volume is read: a volume
// replaced, or one that never ended, leaves the text index whole however many chunks
// of it went in.
TEST_F(IndexWorkTest, VolumesOfManyTextChunksAreReplacedAndDroppedWhole) {
  const auto files = [](std::string_view directory, std::size_t count) {
    std::vector<Member> members;
    for (std::size_t i = 0; i < count; ++i) {
      members.push_back(File("./" + std::string(directory) + "/f" + std::to_string(i), 1));
    }
    return members;
  };
  const std::size_t many = 2 * kMembersATextChunk + 5;
  Log(Bytes({{"Monday", 1, files("old", many)}, {"Tuesday", 2, files("tue", 3)}}));
  Log(Bytes({{"Monday", 1, files("new", many + 1)}}, files("half", many)));
  EXPECT_EQ(volumes_read_, 1u);
  const std::vector<std::string> rows = Rows();
  EXPECT_EQ(rows.size(), many + 1 + 3);
  EXPECT_EQ(TextMatches("\"old\""), 0);
  EXPECT_EQ(TextMatches("\"hal\""), 0);
  EXPECT_EQ(TextMatches("\"new\""), static_cast<int64_t>(many + 1));
  EXPECT_EQ(TextMatches("\"tue\""), 3);
  EXPECT_EQ(TextMatches("\"/f1\""), std::count_if(rows.begin(), rows.end(), [](const std::string& row) {
              return row.find("/f1") != std::string::npos;
            }));
}

TEST_F(IndexWorkTest, AFileThatIsNoPathIndexIsReplacedByANewOne) {
  std::ofstream(Live()) << "not a database at all, but text of some length to look like one";
  Log(Bytes({{"Monday", 1, {File("./a", 1)}}}));
  EXPECT_EQ(Rows(), std::vector<std::string>{"Monday|./a|f|1"});
  Database database;
  ASSERT_TRUE(database.OpenReadOnly(Live()));
  std::string error;
  EXPECT_TRUE(IsPathIndex(database, error)) << error;
}

}  // namespace
}  // namespace index_store
