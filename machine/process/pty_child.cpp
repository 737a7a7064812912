#include "machine/process/pty_child.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "machine/process/session_processes.h"

namespace machine {
namespace {

std::vector<char*> PointersTo(std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  for (std::string& text : strings) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

dos::Error CheckProgram(const std::string& host_program) {
  struct stat info {};
  if (stat(host_program.c_str(), &info) != 0) {
    int failure = errno;
    std::string directory = host_program.substr(0, host_program.find_last_of('/') + 1);
    if (failure == ENOENT && !directory.empty() && stat(directory.c_str(), &info) != 0) {
      return dos::Error::PathNotFound;
    }
    return dos::FromErrno(failure);
  }
  if (S_ISDIR(info.st_mode)) return dos::Error::AccessDenied;
  return dos::Error::None;
}

// In the forked child: becomes the session leader on the slave and starts the
// program. Only async-signal-safe calls; failure is reported through error_pipe.
[[noreturn]] void ExecInChild(int slave, int error_pipe, const std::string& directory,
                              char* const* argv, char* const* envp) {
  setsid();
  ioctl(slave, TIOCSCTTY, 0);
  dup2(slave, STDIN_FILENO);
  dup2(slave, STDOUT_FILENO);
  dup2(slave, STDERR_FILENO);
  struct sigaction plain {};
  plain.sa_handler = SIG_DFL;
  for (int signal_number = 1; signal_number < NSIG; ++signal_number) {
    sigaction(signal_number, &plain, nullptr);
  }
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  if (!directory.empty() && chdir(directory.c_str()) != 0) {
    // The program still runs, where the parent is.
  }
  close_range(3, ~0U, CLOSE_RANGE_CLOEXEC);
  execve(argv[0], argv, envp);
  int failure = errno;
  ssize_t written = write(error_pipe, &failure, sizeof failure);
  (void)written;
  _exit(127);
}

void MakeNonBlocking(int fd) { fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK); }

}  // namespace

PtyChild::~PtyChild() {
  if (pid_ > 0) {
    if (reaped_) {
      EndLeftovers();
    } else {
      KillSession();
    }
    Reap();
  }
  if (master_ >= 0) close(master_);
  if (slave_ >= 0) close(slave_);
}

dos::Error PtyChild::Start(const ChildLaunch& launch) {
  if (dos::Error error = CheckProgram(launch.host_program); error != dos::Error::None) {
    return error;
  }
  std::vector<std::string> arguments{launch.host_program};
  arguments.insert(arguments.end(), launch.arguments.begin(), launch.arguments.end());
  std::vector<std::string> environment = launch.environment;
  std::vector<char*> argv = PointersTo(arguments);
  std::vector<char*> envp = PointersTo(environment);

  winsize window = launch.window;
  termios modes = launch.modes.value_or(termios{});
  if (openpty(&master_, &slave_, nullptr, launch.modes ? &modes : nullptr, &window) != 0) {
    return dos::FromErrno(errno);
  }
  if (!launch.echo) {
    termios quiet{};
    tcgetattr(slave_, &quiet);
    quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHOE | ECHOK | ECHONL);
    tcsetattr(slave_, TCSANOW, &quiet);
  }
  fcntl(master_, F_SETFD, FD_CLOEXEC);
  fcntl(slave_, F_SETFD, FD_CLOEXEC);
  int error_pipe[2];
  if (pipe2(error_pipe, O_CLOEXEC) != 0) return dos::FromErrno(errno);

  pid_ = fork();
  if (pid_ == 0) ExecInChild(slave_, error_pipe[1], launch.host_directory, argv.data(), envp.data());
  close(error_pipe[1]);
  if (pid_ < 0) {
    close(error_pipe[0]);
    return dos::Error::InsufficientMemory;
  }
  int failure = 0;
  ssize_t got;
  do {
    got = read(error_pipe[0], &failure, sizeof failure);
  } while (got < 0 && errno == EINTR);
  close(error_pipe[0]);
  if (got == sizeof failure) {
    Reap();
    pid_ = -1;
    return dos::FromErrno(failure);
  }
  MakeNonBlocking(master_);
  return dos::Error::None;
}

bool PtyChild::Ended() {
  if (reaped_) return true;
  int status = 0;
  pid_t result = waitpid(pid_, &status, WNOHANG);
  if (result == pid_ || (result < 0 && errno == ECHILD)) {
    reaped_ = true;
    wait_status_ = status;
  }
  return reaped_;
}

void PtyChild::Reap() {
  while (!reaped_) {
    int status = 0;
    pid_t result = waitpid(pid_, &status, 0);
    if (result == pid_ || (result < 0 && errno != EINTR)) {
      reaped_ = true;
      wait_status_ = status;
    }
  }
}

void PtyChild::KillSession() {
  kill(-pid_, SIGKILL);
  for (pid_t member : SessionMembers(pid_)) kill(member, SIGKILL);
}

// Once the leader has ended, its process group is ended, and /proc is searched for
// the rest of the session only while something else still holds the terminal: a
// program that let go of its terminal is taken to run on by design, as a daemon does.
void PtyChild::EndLeftovers() {
  kill(-pid_, SIGKILL);
  close(slave_);
  slave_ = -1;
  pollfd hangup{master_, 0, 0};
  if (poll(&hangup, 1, 0) == 1 && (hangup.revents & POLLHUP) != 0) return;
  for (pid_t member : SessionMembers(pid_)) kill(member, SIGKILL);
}

void PtyChild::EndSession() {
  KillSession();
  Reap();
}

void PtyChild::SetWindowSize(const winsize& window) { ioctl(master_, TIOCSWINSZ, &window); }

void PtyChild::Type(std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t written = write(master_, bytes.data(), bytes.size());
    if (written > 0) {
      bytes.remove_prefix(static_cast<size_t>(written));
    } else if (written < 0 && errno == EAGAIN) {
      pollfd writable{master_, POLLOUT, 0};
      if (poll(&writable, 1, 100) <= 0) return;  // the child reads nothing: drop the rest
    } else if (!(written < 0 && errno == EINTR)) {
      return;
    }
  }
}

std::string PtyChild::ReadAvailable() {
  std::string output;
  char buffer[4096];
  for (;;) {
    ssize_t got = read(master_, buffer, sizeof buffer);
    if (got > 0) {
      output.append(buffer, static_cast<size_t>(got));
    } else if (!(got < 0 && errno == EINTR)) {
      return output;
    }
  }
}

int PtyChild::PendingInput() const {
  int pending = 0;
  if (ioctl(slave_, FIONREAD, &pending) != 0) return 0;
  return pending;
}

}  // namespace machine
