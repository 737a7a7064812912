// on_pty PROGRAM [ARGUMENTS...]: runs the program on an 80 x 25 pseudo-terminal of
// its own (as the leader of a new session, the terminal its controlling one), throws
// its output away and ends with its exit status as soon as the terminal is let go.
// The logging benchmark runs the program through it, so that no time after the
// program ends is counted (script(1) waits twice 10 ms for more output).
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "bench/support/spawn_on_terminal.h"

extern char** environ;

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: on_pty PROGRAM [ARGUMENTS...]\n");
    return 2;
  }
  int master = -1;
  int slave = -1;
  winsize size{25, 80, 0, 0};
  if (openpty(&master, &slave, nullptr, nullptr, &size) != 0) return 127;
  char slave_name[128];
  if (ptsname_r(master, slave_name, sizeof slave_name) != 0) return 127;
  fcntl(master, F_SETFD, FD_CLOEXEC);
  fcntl(slave, F_SETFD, FD_CLOEXEC);

  pid_t pid = -1;
  const int failure = bench::SpawnOnTerminal(slave_name, argv + 1, environ, pid);
  close(slave);
  if (failure != 0) {
    std::fprintf(stderr, "on_pty: cannot start %s\n", argv[1]);
    return 127;
  }

  // The master reads end (EIO) once nothing holds the slave side any more.
  char buffer[16384];
  for (;;) {
    const ssize_t got = read(master, buffer, sizeof buffer);
    if (got > 0) continue;
    if (got < 0 && errno == EINTR) continue;
    break;
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
