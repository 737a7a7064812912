#include "companions/tape/stream_memo.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>

#include "companions/tape/member_handover.h"
#include "companions/tape/stream_tape.h"
#include "companions/tape/volume_memo.h"

namespace tape {
namespace {

constexpr int kWriterStartMilliseconds = 1000;

}  // namespace

bool ReadAndRememberStream(int fd, const std::string& path, const TapeVisitor& visit, std::string& error) {
  const VolumeChoice all{true, 1, false};
  const std::string memo_path = MemoPathFor(".");
  FileKey key;
  if (memo_path.empty() || !StreamKeyOf(path, key)) return ReadStreamVolumes(fd, path, all, visit, error);
  // What an earlier pass left never stands for this reading of the stream.
  unlink(memo_path.c_str());
  MemoWriter memo;
  const std::unique_ptr<std::FILE, decltype(&std::fclose)> kept(std::tmpfile(), &std::fclose);
  bool writing = kept != nullptr && memo.Start(memo_path);
  KeepMembersIn(writing ? kept.get() : nullptr);
  const TapeVisitor remembering{
      [&](const Volume& volume) {
        if (writing) {
          const uint64_t start = KeptMembersStart();
          const auto end = static_cast<uint64_t>(ftello(kept.get()));
          memo.AddStreamVolume(path, key, volume, {kept.get(), start, end - start, MembersKept()});
        }
        visit.volume(volume);
      },
      visit.note};
  const bool read = ReadStreamVolumes(fd, path, all, remembering, error);
  KeepMembersIn(nullptr);
  if (read && writing) memo.Commit();
  return read;
}

bool RecallStreamVolume(const std::string& path, uint32_t number, const TapeVisitor& visit, std::string& error) {
  const std::string memo_path = MemoPathFor(".");
  MemoReader memo;
  if (!memo_path.empty()) memo.Open(memo_path);
  const uint32_t count = memo.StreamVolumes(path);
  if (count == 0) return false;
  if (number > count) {
    error = NoSuchVolume(number, count);
    return false;
  }
  Volume volume;
  KeptMembers members;
  if (memo.FindStreamVolume(path, number, volume, members) != MemoReader::Found::kVolume) {
    error = "cannot read volume " + std::to_string(number) + " of the tape " + path +
            " as the search of the whole tape kept it";
    return false;
  }
  if (HandsMembersOver()) HandOverKeptMembers(members.file, members.start, members.bytes, members.count);
  visit.volume(volume);
  if (!volume.damage.empty()) visit.note(DamageNote(number, volume));
  // The stream's last volume listed, the pass that made the memo is done with it.
  if (number == count) unlink(memo_path.c_str());
  return true;
}

bool StreamSendsAtOnce(int fd, const std::string& path, std::string& error) {
  // Time for a writer released by the opening to start.
  pollfd waiting{fd, POLLIN, 0};
  int ready = 0;
  do {
    ready = poll(&waiting, 1, std::min(kWriterStartMilliseconds, StreamIdleMilliseconds()));
  } while (ready < 0 && errno == EINTR);
  if (ready != 0) return true;
  error = "the tape " + path + " sends nothing: a stream is read once, by the search of the whole tape, " +
          "and nothing of that search is kept";
  return false;
}

}  // namespace tape
