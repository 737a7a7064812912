#include "companions/tape/member_handover.h"

#include <archive_entry.h>
#include <stdio_ext.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "index/handover/member_record.h"

namespace tape {
namespace {

namespace handover = index_handover;

// The one hand-over file of this run and the volume being read into it.
struct Handover {
  std::FILE* file = nullptr;
  bool failed = false;
  bool volume_open = false;
  off_t volume_start = 0;  // where the open volume's members begin
  uint64_t members = 0;
  std::string item;        // one item's bytes, kept to reuse its room
  std::FILE* keep = nullptr;
  uint64_t kept = 0;
  uint64_t kept_start = 0;  // where the kept items of the volume read last begin
};

Handover handover_state;

void Put(const std::string& bytes) {
  if (handover_state.failed) return;
  if (std::fwrite(bytes.data(), 1, bytes.size(), handover_state.file) != bytes.size()) handover_state.failed = true;
}

// Cuts the file back to where the unfinished volume began. After a write failed
// (a full disk) nothing more is written: what stdio still holds is dropped, and the
// file ends after the last whole volume, so that the reader finds the volumes
// handed over whole and the catalog program sees which are missing.
void DropOpenVolume() {
  Handover& state = handover_state;
  if (!state.volume_open) return;
  state.volume_open = false;
  if (!state.failed && std::fflush(state.file) != 0) state.failed = true;
  if (state.failed) __fpurge(state.file);
  if (ftruncate(fileno(state.file), state.volume_start) != 0) state.failed = true;
}

std::optional<handover::MemberType> TypeOf(archive_entry* entry) {
  if (archive_entry_hardlink(entry) != nullptr) return handover::MemberType::kHardLink;
  switch (archive_entry_filetype(entry)) {
    case AE_IFREG: return handover::MemberType::kFile;
    case AE_IFDIR: return handover::MemberType::kDirectory;
    case AE_IFLNK: return handover::MemberType::kSymbolicLink;
    default: return std::nullopt;
  }
}

const char* Text(const char* raw, const char* utf8) { return raw != nullptr ? raw : utf8; }

}  // namespace

bool StartMemberHandover(std::string& error) {
  const char* members_variable = std::getenv(handover::kMembersVariable.data());
  if (members_variable == nullptr || *members_variable == '\0') return true;
  handover_state.file = std::fopen(members_variable, "ab");
  if (handover_state.file != nullptr) return true;
  error = std::string("cannot write the members file ") + members_variable + ": " + std::strerror(errno);
  return false;
}

bool HandsMembersOver() { return handover_state.file != nullptr; }

void BeginHandedOverVolume() {
  Handover& state = handover_state;
  if (state.keep != nullptr) {
    state.kept_start = static_cast<uint64_t>(std::max<off_t>(0, ftello(state.keep)));
    state.kept = 0;
  }
  if (state.file == nullptr) return;
  DropOpenVolume();
  if (!state.failed && std::fflush(state.file) != 0) state.failed = true;
  state.volume_start = lseek(fileno(state.file), 0, SEEK_END);
  state.volume_open = true;
  state.members = 0;
}

void KeepMembersIn(std::FILE* keep) {
  handover_state.keep = keep;
  handover_state.kept = 0;
  handover_state.kept_start = 0;
}

uint64_t MembersKept() { return handover_state.kept; }

uint64_t KeptMembersStart() { return handover_state.kept_start; }

void HandOverKeptMembers(std::FILE* kept, uint64_t start, uint64_t bytes, uint64_t count) {
  Handover& state = handover_state;
  BeginHandedOverVolume();
  if (!state.volume_open) return;
  std::string block;
  for (uint64_t at = start; at < start + bytes && !state.failed;) {
    block.resize(std::min<uint64_t>(start + bytes - at, 64 * 1024));
    if (fseeko(kept, static_cast<off_t>(at), SEEK_SET) != 0 ||
        std::fread(block.data(), 1, block.size(), kept) != block.size()) {
      state.failed = true;
      break;
    }
    Put(block);
    at += block.size();
  }
  state.members = count;
}

void HandOverMember(archive_entry* entry, uint64_t size) {
  Handover& state = handover_state;
  if (!state.volume_open && state.keep == nullptr) return;
  const std::optional<handover::MemberType> type = TypeOf(entry);
  const char* path = Text(archive_entry_pathname(entry), archive_entry_pathname_utf8(entry));
  if (!type || path == nullptr || *path == '\0') return;
  handover::Member member;
  member.type = *type;
  member.size = size;
  member.mtime = archive_entry_mtime_is_set(entry) ? static_cast<int64_t>(archive_entry_mtime(entry)) : handover::kNoTime;
  member.path = path;
  const char* target = *type == handover::MemberType::kHardLink
                           ? Text(archive_entry_hardlink(entry), archive_entry_hardlink_utf8(entry))
                           : Text(archive_entry_symlink(entry), archive_entry_symlink_utf8(entry));
  if (target != nullptr) member.target = target;
  state.item.clear();
  handover::AppendMember(state.item, member);
  if (state.keep != nullptr) {
    // A failure shows in the keeping file's error flag.
    std::fwrite(state.item.data(), 1, state.item.size(), state.keep);
    ++state.kept;
  }
  if (!state.volume_open) return;
  Put(state.item);
  ++state.members;
}

void EndHandedOverVolume(uint32_t number, const std::string& title) {
  Handover& state = handover_state;
  if (state.file == nullptr) return;
  // A volume unreadable from its start is listed without members.
  if (!state.volume_open) BeginHandedOverVolume();
  state.item.clear();
  handover::AppendVolumeEnd(state.item, {number, state.members, title});
  Put(state.item);
  if (state.failed) DropOpenVolume();
  state.volume_open = false;
}

bool FinishMemberHandover(std::string& error) {
  Handover& state = handover_state;
  if (state.file == nullptr) return true;
  DropOpenVolume();
  if (std::fclose(state.file) != 0) state.failed = true;
  state.file = nullptr;
  if (state.failed) error = "cannot write the members file";
  return !state.failed;
}

}  // namespace tape
