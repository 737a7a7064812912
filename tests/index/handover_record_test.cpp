// The hand-over file between TAPE.EXE and the catalog program: what is written is
// read back byte for byte, and a file cut anywhere gives the whole items before the
// cut and nothing of the cut one.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "index/handover/member_record.h"
#include "tests/support/handover_source.h"

namespace index_handover {
namespace {

using Items = std::vector<Item>;

// Writes members and a volume end into a string, then reads them back through a byte source until
// ReadItem gives no item. A proper end, a cut item and a malformed one all stop the loop alike, so
// the tests tell them apart by how many items came before. The sample members and Written() serve
// both the round trip and the cuts.
Items ReadAll(const std::string& bytes) {
  std::size_t at = 0;
  // The source works on bytes and at by reference, so both stay in this scope until the last read.
  const ByteSource source = test_support::SourceOf(bytes, at);
  Items items;
  while (std::optional<Item> item = ReadItem(source)) items.push_back(std::move(*item));
  return items;
}

bool Same(const Member& a, const Member& b) {
  return a.type == b.type && a.size == b.size && a.mtime == b.mtime && a.path == b.path && a.target == b.target;
}

// The values sit at the edges: a size above 4,294,967,295, which 32 bits can't hold, a time before
// 1970, a missing time, and a path with a control byte and a byte that isn't UTF-8.
const std::vector<Member> kMembers = {
    {MemberType::kFile, 5'000'000'000ULL, 1'700'000'000, "./etc/fstab", ""},
    {MemberType::kDirectory, 0, kNoTime, "with blank/", ""},
    {MemberType::kSymbolicLink, 0, -86400, "lib/libz.so", "libz.so.1"},
    {MemberType::kHardLink, 0, 0, std::string("bad\xe9\x01name", 9), "./etc/fstab"},
};
const VolumeEnd kEnd{3, 4, "Monday \xc3\xa9"};

std::string Written() {
  std::string bytes;
  for (const Member& member : kMembers) AppendMember(bytes, member);
  AppendVolumeEnd(bytes, kEnd);
  return bytes;
}

TEST(HandoverRecord, ReadsBackEveryKindOfMemberAndTheVolumeEnd) {
  const Items items = ReadAll(Written());
  ASSERT_EQ(items.size(), kMembers.size() + 1);
  for (std::size_t i = 0; i < kMembers.size(); ++i) {
    ASSERT_TRUE(items[i].member.has_value()) << i;
    EXPECT_TRUE(Same(*items[i].member, kMembers[i])) << i;
  }
  ASSERT_TRUE(items.back().volume_end.has_value());
  EXPECT_EQ(items.back().volume_end->number, kEnd.number);
  EXPECT_EQ(items.back().volume_end->members, kEnd.members);
  EXPECT_EQ(items.back().volume_end->title, kEnd.title);
}

TEST(HandoverRecord, AFileCutAnywhereGivesOnlyTheWholeItemsBeforeTheCut) {
  const std::string bytes = Written();
  std::vector<std::size_t> item_ends;
  std::string growing;
  for (const Member& member : kMembers) {
    AppendMember(growing, member);
    item_ends.push_back(growing.size());
  }
  // The full length is left out, so the volume end is always cut and item_ends needs no entry for
  // it.
  for (std::size_t cut = 0; cut < bytes.size(); ++cut) {
    // A cut right at an item's end keeps that item: if the first ends at byte n, a cut at n - 1
    // gives none and a cut at n gives one.
    const auto whole = static_cast<std::size_t>(std::count_if(item_ends.begin(), item_ends.end(),
                                                              [cut](std::size_t end) { return end <= cut; }));
    EXPECT_EQ(ReadAll(bytes.substr(0, cut)).size(), whole) << "cut at " << cut;
  }
}

TEST(HandoverRecord, AnUnknownTagOrTypeOrAnOverlongTextEndsTheReading) {
  std::string member;
  AppendMember(member, kMembers[0]);
  std::string bad_type = member;
  bad_type[1] = 'x';
  std::string overlong = member;
  overlong[18] = '\xff';  // the path length's top byte
  overlong[20] = '\x7f';
  for (const std::string& bytes : {std::string("Z") + member, bad_type, overlong}) {
    // A good member follows the bad bytes; an empty result shows that reading stops there and
    // doesn't pick up again at the next item.
    EXPECT_TRUE(ReadAll(bytes + member).empty());
  }
}

}  // namespace
}  // namespace index_handover
