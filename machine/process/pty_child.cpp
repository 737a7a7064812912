#include "machine/process/pty_child.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <spawn.h>
#include <stdlib.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "machine/process/argument_vector.h"
#include "machine/process/session_processes.h"

namespace machine {
namespace {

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

// The child becomes the leader of a new session and opens the slave by its name, which
// makes it the session's controlling terminal; it starts with every signal at its
// default and none blocked, and with none of our descriptors but the terminal.
// posix_spawn starts it without copying our address space, as fork would.
class SpawnPlan {
 public:
  SpawnPlan(const std::string& slave_name, const std::string& directory) {
    posix_spawnattr_init(&attributes_);
    sigset_t signals;
    sigfillset(&signals);
    posix_spawnattr_setsigdefault(&attributes_, &signals);
    sigemptyset(&signals);
    posix_spawnattr_setsigmask(&attributes_, &signals);
    posix_spawnattr_setflags(&attributes_, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    for (posix_spawn_file_actions_t* actions : {&in_directory_, &here_}) {
      posix_spawn_file_actions_init(actions);
      posix_spawn_file_actions_addopen(actions, STDIN_FILENO, slave_name.c_str(), O_RDWR, 0);
      posix_spawn_file_actions_adddup2(actions, STDIN_FILENO, STDOUT_FILENO);
      posix_spawn_file_actions_adddup2(actions, STDIN_FILENO, STDERR_FILENO);
      if (actions == &in_directory_ && !directory.empty()) {
        posix_spawn_file_actions_addchdir_np(actions, directory.c_str());
      }
      posix_spawn_file_actions_addclosefrom_np(actions, 3);
    }
    has_directory_ = !directory.empty();
  }
  ~SpawnPlan() {
    posix_spawn_file_actions_destroy(&in_directory_);
    posix_spawn_file_actions_destroy(&here_);
    posix_spawnattr_destroy(&attributes_);
  }
  SpawnPlan(const SpawnPlan&) = delete;
  SpawnPlan& operator=(const SpawnPlan&) = delete;

  // 0 or the errno of the failed start. A directory that cannot be entered leaves
  // the program where the parent is.
  int Spawn(pid_t& pid, char* const* argv, char* const* envp) {
    int failure = posix_spawn(&pid, argv[0], &in_directory_, &attributes_, argv, envp);
    if (failure != 0 && has_directory_) failure = posix_spawn(&pid, argv[0], &here_, &attributes_, argv, envp);
    return failure;
  }

 private:
  posix_spawnattr_t attributes_;
  posix_spawn_file_actions_t in_directory_, here_;
  bool has_directory_ = false;
};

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
  std::vector<char*> argv = PointersOf(arguments);
  std::vector<char*> envp = PointersOf(environment);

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
  char slave_name[128];
  if (ptsname_r(master_, slave_name, sizeof slave_name) != 0) return dos::FromErrno(errno);

  SpawnPlan plan(slave_name, launch.host_directory);
  pid_t pid = -1;
  if (int failure = plan.Spawn(pid, argv.data(), envp.data()); failure != 0) {
    return failure == EAGAIN ? dos::Error::InsufficientMemory : dos::FromErrno(failure);
  }
  pid_ = pid;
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
