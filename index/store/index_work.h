// A logging pass's copy of a catalog's path index: the index as it was (or an empty
// one), changed in one transaction by the volumes the pass read. A volume whose
// title the index already holds replaces that volume's members. The copy is a work
// file that the catalog's exchange puts in the index's place with the catalog's own
// files; until then the index in use is untouched.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "index/handover/member_record.h"

namespace index_store {

struct WorkStatements;

// Members are added this many a statement.
inline constexpr std::size_t kMembersAStatement = 64;
// Members enter the text index this many at a time while the tape is read, so that
// little of it is left to do once the last volume ends.
inline constexpr uint64_t kMembersATextChunk = 8192;
// A pass that leaves the text index in more segments than this merges them into one.
inline constexpr int64_t kMostTextSegments = 16;

class IndexWork {
 public:
  IndexWork();
  IndexWork(const IndexWork&) = delete;
  IndexWork& operator=(const IndexWork&) = delete;
  ~IndexWork();

  // live may be missing (a new catalog's) or no path index (then the copy starts
  // empty: what it held cannot be read); no file may be at work yet.
  bool Start(const std::string& live_host_path, const std::string& work_host_path);
  // A member of the volume being read.
  bool Add(const index_handover::Member& member);
  // The volume being read ends: it takes the place of the volume of its title.
  bool EndVolume(const index_handover::VolumeEnd& end, int64_t logged);
  // Commits and closes the copy, complete; members of an unended volume are dropped.
  bool Finish();

  const std::string& error() const { return error_; }
  // The volumes ended so far.
  uint32_t volumes_ended() const { return volumes_ended_; }

 private:
  bool Fail();
  bool OpenVolume();
  bool AddPending();
  bool RemoveVolume(int64_t volume);
  bool IndexNewText();
  bool SettleHardLinks(int64_t volume);

  std::unique_ptr<WorkStatements> work_;
  std::string error_;
  int64_t open_volume_ = 0;  // 0: none
  uint64_t hard_links_ = 0;  // of the open volume
  int64_t last_member_ = 0;   // the id of the member added last
  int64_t text_through_ = 0;  // members up to this id are in the text index
  uint32_t volumes_ended_ = 0;
};

// Reads a hand-over file whole into a work copy: Start, each item, Finish. The
// volumes all get the time logged; volumes gets the number of volumes read.
bool BuildIndexWork(const std::string& live_host_path, const std::string& work_host_path,
                    const index_handover::ByteSource& members, int64_t logged, uint32_t& volumes,
                    std::string& error);

// The same from the hand-over file at members_host_path while the tape program may
// still be writing it: at its end the reading waits for more until written_out
// says the writer is done. It is read with the C library, not through the DOS
// layer's host calls: this runs on a thread of its own beside the DOS program,
// whose host calls (and a test's count of them) stay its own.
bool BuildIndexWorkFromFile(const std::string& live_host_path, const std::string& work_host_path,
                            const std::string& members_host_path, const std::function<bool()>& written_out,
                            int64_t logged, uint32_t& volumes, std::string& error);

}  // namespace index_store
