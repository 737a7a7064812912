// Whole processes timed side by side: the project's program and its peer are started
// the same way (posix_spawn, no shell, standard output to a file), one after the
// other in alternation, and the medians compared.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

extern char** environ;

namespace bench {

struct Command {
  std::vector<std::string> argv;
  std::string output = "/dev/null";  // standard output goes here
  std::vector<std::string> environment;  // NAME=VALUE added to this process's
};

struct RunResult {
  double ms = 0;
  long peak_rss_kb = 0;
};

// Runs the command to its end; a command that fails ends the benchmark.
inline RunResult Run(const Command& command) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, command.output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  std::vector<std::string> env_strings = command.environment;  // first, so they win
  for (char** e = environ; *e != nullptr; ++e) env_strings.emplace_back(*e);
  std::vector<char*> env;
  for (std::string& e : env_strings) env.push_back(e.data());
  env.push_back(nullptr);
  std::vector<std::string> args = command.argv;
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  const auto started = std::chrono::steady_clock::now();
  pid_t pid = 0;
  if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), env.data()) != 0) {
    std::fprintf(stderr, "cannot start %s\n", argv[0]);
    std::exit(1);
  }
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  const auto took = std::chrono::steady_clock::now() - started;
  posix_spawn_file_actions_destroy(&actions);
  if (!WIFEXITED(status) || (WEXITSTATUS(status) != 0 && WEXITSTATUS(status) != 1)) {
    std::fprintf(stderr, "%s failed (status %d)\n", argv[0], status);
    std::exit(1);
  }
  return {std::chrono::duration<double, std::milli>(took).count(), usage.ru_maxrss};
}

inline double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

struct SideBySide {
  double ours_ms = 0;
  double peer_ms = 0;
  double Ratio() const { return ours_ms / peer_ms; }
};

// `runs` alternations of ours then the peer, each preceded by `before` (untimed).
inline SideBySide Alternate(const Command& ours, const Command& peer, int runs,
                            const std::function<void()>& before = {}) {
  std::vector<double> ours_ms, peer_ms;
  for (int run = 0; run < runs; ++run) {
    if (before) before();
    ours_ms.push_back(Run(ours).ms);
    if (before) before();
    peer_ms.push_back(Run(peer).ms);
  }
  return {Median(ours_ms), Median(peer_ms)};
}

// The directory of the running benchmark program.
inline std::string OwnDirectory() {
  char path[4096];
  const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) return ".";
  std::string own(path, static_cast<std::size_t>(n));
  return own.substr(0, own.find_last_of('/'));
}

}  // namespace bench
