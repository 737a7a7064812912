#include "machine/terminal/terminal_guard.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace machine {
namespace {

constexpr std::array kFatalSignals = {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGSEGV,
                                      SIGABRT, SIGBUS, SIGFPE, SIGILL, SIGPIPE};

// Read by the signal handlers, so plain data only.
volatile sig_atomic_t armed = 0;
volatile sig_atomic_t continued = 0;
int guard_input_fd = -1;
int guard_output_fd = -1;
termios guard_modes{};
termios guard_raw_modes{};
struct Bytes {
  char text[256];
  std::size_t length = 0;
};
Bytes leave_bytes, enter_bytes;
int saved_stderr = -1;
int diverted_stderr = -1;
int resize_pipe[2] = {-1, -1};

void Keep(const std::string& from, Bytes& to) {
  to.length = std::min(from.size(), sizeof to.text);
  std::memcpy(to.text, from.data(), to.length);
}

void WriteAll(int fd, const char* bytes, std::size_t length) {
  while (length > 0) {
    const ssize_t written = write(fd, bytes, length);
    if (written <= 0) return;
    bytes += written;
    length -= static_cast<std::size_t>(written);
  }
}

void LeaveTerminal() {
  WriteAll(guard_output_fd, leave_bytes.text, leave_bytes.length);
  tcsetattr(guard_input_fd, TCSANOW, &guard_modes);
}

void RestoreTerminal() {
  if (!armed) return;
  armed = 0;
  LeaveTerminal();
}

void OnStop(int);

void SetStopHandler(void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  action.sa_flags = SA_RESTART;
  sigemptyset(&action.sa_mask);
  sigaction(SIGTSTP, &action, nullptr);
}

// The terminal is left as at exit, the process stops as it would have by default
// and, once continued, takes the terminal back.
void OnStop(int) {
  const int saved_errno = errno;
  const bool was_armed = armed;
  if (was_armed) LeaveTerminal();
  SetStopHandler(SIG_DFL);
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &stop, nullptr);
  raise(SIGTSTP);  // stops here; an orphaned process group does not stop at all
  SetStopHandler(OnStop);
  if (was_armed && armed) {
    tcsetattr(guard_input_fd, TCSANOW, &guard_raw_modes);
    WriteAll(guard_output_fd, enter_bytes.text, enter_bytes.length);
    continued = 1;
    if (resize_pipe[1] >= 0) {
      const char byte = 1;
      [[maybe_unused]] const ssize_t ignored = write(resize_pipe[1], &byte, 1);
    }
  }
  errno = saved_errno;
}

// Only async-signal-safe calls: the diverted file is read back with pread.
void ReplayDiverted() {
  if (diverted_stderr < 0 || saved_stderr < 0) return;
  char buffer[4096];
  off_t offset = 0;
  for (ssize_t got; (got = pread(diverted_stderr, buffer, sizeof buffer, offset)) > 0;) {
    WriteAll(saved_stderr, buffer, static_cast<std::size_t>(got));
    offset += got;
  }
}

void OnFatalSignal(int signal_number) {
  RestoreTerminal();
  ReplayDiverted();
  raise(signal_number);  // the handler was reset to the default on entry
}

void OnResize(int) {
  const int saved_errno = errno;
  const char byte = 1;
  [[maybe_unused]] const ssize_t ignored = write(resize_pipe[1], &byte, 1);
  errno = saved_errno;
}

void OnExit() {
  RestoreTerminal();
  ReplayStandardError();
}

void InstallHandlers() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  struct sigaction action {};
  action.sa_handler = OnFatalSignal;
  action.sa_flags = static_cast<int>(SA_RESETHAND | SA_NODEFER);
  sigemptyset(&action.sa_mask);
  for (int signal_number : kFatalSignals) sigaction(signal_number, &action, nullptr);
  SetStopHandler(OnStop);
  std::atexit(OnExit);
}

sigset_t StopSignal() {
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, SIGTSTP);
  return stop;
}

}  // namespace

void ArmTerminalGuard(const GuardedTerminal& terminal) {
  InstallHandlers();
  armed = 0;
  guard_input_fd = terminal.input_fd;
  guard_output_fd = terminal.output_fd;
  guard_modes = terminal.original_modes;
  guard_raw_modes = terminal.raw_modes;
  Keep(terminal.leave_bytes, leave_bytes);
  Keep(terminal.enter_bytes, enter_bytes);
  continued = 0;
  armed = 1;
}

void DisarmTerminalGuard() { armed = 0; }

bool TakeContinued() {
  if (!continued) return false;
  continued = 0;
  return true;
}

void HoldStops() {
  const sigset_t stop = StopSignal();
  sigprocmask(SIG_BLOCK, &stop, nullptr);
}

void ReleaseStops() {
  const sigset_t stop = StopSignal();
  sigprocmask(SIG_UNBLOCK, &stop, nullptr);
}

void DivertStandardError() {
  if (diverted_stderr >= 0) return;
  const int file = memfd_create("stderr", MFD_CLOEXEC);
  if (file < 0) return;
  std::fflush(stderr);
  saved_stderr = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
  dup2(file, STDERR_FILENO);
  diverted_stderr = file;
}

void ReplayStandardError() {
  if (diverted_stderr < 0) return;
  std::fflush(stderr);
  dup2(saved_stderr, STDERR_FILENO);
  const int file = diverted_stderr;
  diverted_stderr = -1;
  char buffer[4096];
  off_t offset = 0;
  for (ssize_t got; (got = pread(file, buffer, sizeof buffer, offset)) > 0;) {
    WriteAll(STDERR_FILENO, buffer, static_cast<std::size_t>(got));
    offset += got;
  }
  close(file);
  close(saved_stderr);
  saved_stderr = -1;
}

int ResizeSignalFd() {
  if (resize_pipe[0] < 0) {
    if (pipe2(resize_pipe, O_CLOEXEC | O_NONBLOCK) != 0) return -1;
    struct sigaction action {};
    action.sa_handler = OnResize;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    sigaction(SIGWINCH, &action, nullptr);
  }
  return resize_pipe[0];
}

bool DrainResizeSignals() {
  bool resized = false;
  char buffer[64];
  while (resize_pipe[0] >= 0 && read(resize_pipe[0], buffer, sizeof buffer) > 0) resized = true;
  return resized;
}

}  // namespace machine
