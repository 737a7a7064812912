// The processes of a child's session, as /proc shows them: for ending a child with
// everything it started, and for telling when the child waits for terminal input.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace machine {

// Every process of the session (a scan of /proc).
std::vector<pid_t> SessionMembers(pid_t session);
// The leader and those of its descendants still in its session; cheaper than a
// scan where the kernel lists each task's children, otherwise the same.
std::vector<pid_t> SessionDescendants(pid_t leader);

// Watches a session for a process blocked reading its terminal. A process counts
// as waiting at once when /proc/PID/syscall shows it inside read(2) or readv(2) on a
// file descriptor that is the terminal. A process blocked in poll(2) or select(2)
// (line editors wait there before they read), or one whose system call /proc does
// not show (the kernel may refuse it), counts as waiting after a quiet period:
// nothing written and nothing answered for quiet_ms.
//
// After an answer the same process counts as waiting again only once it has been
// woken and has gone back to sleep (its voluntary context switch count moved), so
// an answer still on its way through the pty is never doubled.
class InputWaitWatch {
 public:
  InputWaitWatch(pid_t session, std::string terminal_path, int quiet_ms = 500)
      : session_(session), terminal_path_(std::move(terminal_path)), quiet_ms_(quiet_ms) {}

  // ms_since_activity: time since the child last wrote or was answered.
  bool Waiting(int ms_since_activity);
  // Call right after typing an answer.
  void Answered();

 private:
  enum class ReadState { kBusy, kReadingTerminal, kPolling, kUnknown };
  ReadState StateOf(pid_t pid) const;

  pid_t session_;
  std::string terminal_path_;
  int quiet_ms_;
  std::map<pid_t, uint64_t> switches_at_answer_;
  // The readers found waiting, with their switch counts taken before the answer is
  // typed: a reader that wakes and sleeps again at once still shows a higher count.
  std::map<pid_t, uint64_t> last_waiting_;
};

uint64_t VoluntarySwitches(pid_t pid);

}  // namespace machine
