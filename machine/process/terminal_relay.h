// The user's terminal while a child has it: put into raw mode so every byte goes to
// the child as typed (the child's own pty does the line editing), and watched for
// size changes. Both put back what they found when they end.
#pragma once

#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>

#include <optional>

namespace machine {

class RawTerminal {
 public:
  explicit RawTerminal(int fd);
  ~RawTerminal();  // the saved modes come back, whatever the child did
  RawTerminal(const RawTerminal&) = delete;
  RawTerminal& operator=(const RawTerminal&) = delete;

 private:
  int fd_;
  std::optional<termios> saved_;
};

// SIGWINCH turned into a readable file descriptor. The handler that was installed
// before comes back at the end, and gets the signal then if the size changed
// meanwhile, so the screen is drawn at the new size.
class ResizeWatch {
 public:
  ResizeWatch();
  ~ResizeWatch();
  ResizeWatch(const ResizeWatch&) = delete;
  ResizeWatch& operator=(const ResizeWatch&) = delete;

  int fd() const { return read_fd_; }
  bool TakeResize();  // true when the size changed since the last call

 private:
  int read_fd_ = -1;
  bool resized_ = false;
  struct sigaction previous_ {};
};

// The terminal's size, 80 x 25 when it does not tell.
winsize WindowSizeOf(int fd);

}  // namespace machine
