// The work file in which TAPE.EXE hands the catalog program every member of the
// volumes it lists, during the same read as the listing: TAPEDIR.MEM beside
// TAPEDIR.TXT, named to TAPE.EXE by the variable TAPE_MEMBERS (a host path).
//
// The file is a series of items, numbers little-endian:
//   member:      'M', type (1: f d l h), size (8), mtime (8, signed; kNoTime when
//                the archive gives none), path length (4), path, target length (4),
//                target
//   volume end:  'E', volume number on the tape (4), member count (8), title
//                length (2), title
// The members before a volume end belong to that volume; members after the last
// volume end belong to a volume whose reading never finished, and are not taken.
// Paths and targets are the bytes the archive stores.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace index_handover {

inline constexpr std::string_view kMembersVariable = "TAPE_MEMBERS";

enum class MemberType : char { kFile = 'f', kDirectory = 'd', kSymbolicLink = 'l', kHardLink = 'h' };
bool IsMemberType(char type);

inline constexpr int64_t kNoTime = INT64_MIN;

struct Member {
  MemberType type = MemberType::kFile;
  uint64_t size = 0;
  int64_t mtime = kNoTime;
  std::string path;
  std::string target;  // of a link; empty otherwise
};

struct VolumeEnd {
  uint32_t number = 0;
  uint64_t members = 0;
  std::string title;
};

// The bytes of one item, appended to out.
void AppendMember(std::string& out, const Member& member);
void AppendVolumeEnd(std::string& out, const VolumeEnd& end);

// Reads items from a source that fills a buffer whole or says it cannot. A
// truncated or malformed item ends the reading as the end of the file does.
using ByteSource = std::function<bool(std::span<uint8_t>)>;

struct Item {
  std::optional<Member> member;  // one of the two
  std::optional<VolumeEnd> volume_end;
};

// The next item; nothing at the end, or where the bytes stop making an item.
std::optional<Item> ReadItem(const ByteSource& source);

// The longest path, target or title an item may hold; a longer one is malformed.
inline constexpr uint32_t kLongestText = 1 << 20;

}  // namespace index_handover
