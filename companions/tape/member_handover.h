// TAPE.EXE's side of the path index: when TAPE_MEMBERS names a file, every member
// of each volume listed is appended to it as it is read (files, directories,
// symbolic and hard links, with their full paths), and the volume's end once the
// volume is listed (index/handover/member_record.h). A volume read but not listed
// (one passed over in a stream) leaves nothing in the file.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

struct archive_entry;

namespace tape {

// Opens the file TAPE_MEMBERS names, for appending; true when it is not set.
bool StartMemberHandover(std::string& error);
// Whether this run hands its members over.
bool HandsMembersOver();
// While keep is set, every member's item also goes to it, handed over or not (the
// memo of volume_memo.h keeps them); nullptr stops that.
void KeepMembersIn(std::FILE* keep);
// The items kept of the volume read last (since keep was set, or its reading began
// if later), and where in keep they begin.
uint64_t MembersKept();
uint64_t KeptMembersStart();
// A volume's reading starts and its members are the items kept earlier: bytes of
// them from start in kept, count items.
void HandOverKeptMembers(std::FILE* kept, uint64_t start, uint64_t bytes, uint64_t count);
// A volume's reading starts: what an unfinished volume before it left is dropped.
void BeginHandedOverVolume();
// One member as its header gives it; size is the one the listing takes.
void HandOverMember(archive_entry* entry, uint64_t size);
// The volume read since the last begin is listed as number, with its title.
void EndHandedOverVolume(uint32_t number, const std::string& title);
// Closes the file, a volume left unfinished cut off; false when something could
// not be written.
bool FinishMemberHandover(std::string& error);

}  // namespace tape
