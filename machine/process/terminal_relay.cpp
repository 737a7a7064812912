#include "machine/process/terminal_relay.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace machine {
namespace {

int resize_write_fd = -1;

void NoteResize(int) {
  int saved_errno = errno;
  char byte = 1;
  ssize_t written = write(resize_write_fd, &byte, 1);
  (void)written;
  errno = saved_errno;
}

}  // namespace

RawTerminal::RawTerminal(int fd) : fd_(fd) {
  termios modes{};
  if (tcgetattr(fd_, &modes) != 0) return;
  saved_ = modes;
  cfmakeraw(&modes);
  tcsetattr(fd_, TCSANOW, &modes);
}

RawTerminal::~RawTerminal() {
  if (saved_) tcsetattr(fd_, TCSANOW, &*saved_);
}

ResizeWatch::ResizeWatch() {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) return;
  read_fd_ = fds[0];
  resize_write_fd = fds[1];
  struct sigaction note {};
  note.sa_handler = NoteResize;
  sigemptyset(&note.sa_mask);
  note.sa_flags = SA_RESTART;
  sigaction(SIGWINCH, &note, &previous_);
}

ResizeWatch::~ResizeWatch() {
  if (read_fd_ < 0) return;
  sigaction(SIGWINCH, &previous_, nullptr);
  TakeResize();
  close(read_fd_);
  close(resize_write_fd);
  resize_write_fd = -1;
  if (resized_) raise(SIGWINCH);
}

bool ResizeWatch::TakeResize() {
  char bytes[64];
  bool changed = false;
  while (read(read_fd_, bytes, sizeof bytes) > 0) changed = true;
  resized_ = resized_ || changed;
  return changed;
}

winsize WindowSizeOf(int fd) {
  winsize size{};
  if (ioctl(fd, TIOCGWINSZ, &size) != 0 || size.ws_col == 0 || size.ws_row == 0) {
    size.ws_col = 80;
    size.ws_row = 25;
  }
  return size;
}

}  // namespace machine
