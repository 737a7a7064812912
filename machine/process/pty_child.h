// A host program started on a pseudo-terminal of its own: the child is the leader of
// a new session whose controlling terminal is the pty's slave side. The parent keeps
// both sides open, so the child's output stays readable after it ends and the
// parent can see how much typed input is still waiting on the slave side.
#pragma once

#include <sys/types.h>
#include <termios.h>
#include <sys/ioctl.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "machine/dos/error.h"

namespace machine {

struct ChildLaunch {
  std::string host_program;
  std::vector<std::string> arguments;    // after the program name
  std::vector<std::string> environment;  // NAME=value
  std::string host_directory;            // the child's working directory; empty: ours
  winsize window{};
  std::optional<termios> modes;          // the slave's terminal modes; none: the pty's own
  bool echo = true;                      // false: typed input is not echoed
};

class PtyChild {
 public:
  PtyChild() = default;
  ~PtyChild();  // ends what is left of the child's session and reaps the child
  PtyChild(const PtyChild&) = delete;
  PtyChild& operator=(const PtyChild&) = delete;

  // The DOS error when the program cannot be started (2 when it does not exist).
  dos::Error Start(const ChildLaunch& launch);

  int master() const { return master_; }
  int slave() const { return slave_; }
  pid_t pid() const { return pid_; }

  // True once the child has ended; does not wait.
  bool Ended();
  int wait_status() const { return wait_status_; }
  // Ends the child, its process group and every other process of its session.
  void EndSession();

  void SetWindowSize(const winsize& window);
  // Types the bytes into the child's terminal (waits briefly when its input is full).
  void Type(std::string_view bytes);
  // What the child has written and the parent not yet read; does not wait.
  std::string ReadAvailable();
  // Bytes typed into the slave side that no read has taken yet.
  int PendingInput() const;

 private:
  void KillSession();
  void EndLeftovers();
  void Reap();

  int master_ = -1;
  int slave_ = -1;
  pid_t pid_ = -1;
  bool reaped_ = false;
  int wait_status_ = 0;
};

}  // namespace machine
