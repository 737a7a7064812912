// Starts a program as the leader of a new session on the terminal slave_name (its
// standard input, output and error, and its controlling terminal, the first the
// leader opens), as the pty benchmarks run the programs they time.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/types.h>

namespace bench {

// 0 or the error number of posix_spawnp; pid is the child's.
inline int SpawnOnTerminal(const char* slave_name, char* const arguments[], char* const environment[],
                           pid_t& pid) {
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, slave_name, O_RDWR, 0);
  posix_spawn_file_actions_adddup2(&actions, 0, 1);
  posix_spawn_file_actions_adddup2(&actions, 0, 2);
  const int failure = posix_spawnp(&pid, arguments[0], &actions, &attributes, arguments, environment);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  return failure;
}

}  // namespace bench
