// The peer of the terminal-bytes benchmarks: dialog(1) drawing a menu of the main
// menu's eight lines (the title and the seven items) on an 80 x 25 pseudo-terminal of
// its own, with the TERM given. Counts the bytes it writes for its first paint and for
// one Down key, each until its output has been idle for 300 ms.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bench/support/spawn_on_terminal.h"

extern char** environ;

namespace bench {

struct PeerBytes {
  uint64_t first_paint;
  uint64_t down_key;
};

// Bytes read from the terminal until nothing has come for idle_ms; waits up to
// first_ms for the first of them.
inline uint64_t BytesUntilIdle(int master, int first_ms, int idle_ms) {
  uint64_t count = 0;
  char buffer[16384];
  pollfd fd{master, POLLIN, 0};
  while (poll(&fd, 1, count == 0 ? first_ms : idle_ms) > 0) {
    const ssize_t got = read(master, buffer, sizeof buffer);
    if (got <= 0) break;
    count += static_cast<uint64_t>(got);
  }
  return count;
}

// The environment with TERM and DIALOGRC set, and no LINES or COLUMNS to override
// the terminal's size.
inline std::vector<std::string> PeerEnvironment(const char* terminal_type, const std::string& rc) {
  std::vector<std::string> variables;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string_view text = *entry;
    if (text.starts_with("TERM=") || text.starts_with("DIALOGRC=") ||
        text.starts_with("LINES=") || text.starts_with("COLUMNS=")) {
      continue;
    }
    variables.emplace_back(text);
  }
  variables.push_back(std::string("TERM=") + terminal_type);
  variables.push_back("DIALOGRC=" + rc);
  return variables;
}

// Nothing when dialog cannot be started. Mono turns dialog's colours and shadow off.
inline std::optional<PeerBytes> DialogMenuBytes(const char* terminal_type, bool colour) {
  char rc[] = "/tmp/vaultix-dialogrcXXXXXX";
  const int rc_fd = mkstemp(rc);
  if (rc_fd < 0) return std::nullopt;
  const std::string_view settings = colour ? "use_colors = ON\nuse_shadow = ON\n"
                                           : "use_colors = OFF\nuse_shadow = OFF\n";
  const bool rc_written =
      write(rc_fd, settings.data(), settings.size()) == static_cast<ssize_t>(settings.size());
  close(rc_fd);

  int master = -1;
  int slave = -1;
  winsize size{25, 80, 0, 0};
  char slave_name[128];
  if (!rc_written || openpty(&master, &slave, nullptr, nullptr, &size) != 0) {
    unlink(rc);
    return std::nullopt;
  }
  ptsname_r(master, slave_name, sizeof slave_name);
  fcntl(master, F_SETFD, FD_CLOEXEC);
  fcntl(slave, F_SETFD, FD_CLOEXEC);

  const char* arguments[] = {"dialog", "--title", "Main Menu", "--menu", "", "15", "30", "7",
                             "1", "Log New Files", "2", "Sort Directory", "3", "Add Descriptions",
                             "4", "Browse", "5", "Load Data File", "6", "Import BBS List",
                             "7", "Exit", nullptr};
  std::vector<std::string> variables = PeerEnvironment(terminal_type, rc);
  std::vector<char*> environment;
  for (std::string& variable : variables) environment.push_back(variable.data());
  environment.push_back(nullptr);

  pid_t pid = -1;
  const int failure =
      SpawnOnTerminal(slave_name, const_cast<char* const*>(arguments), environment.data(), pid);
  close(slave);

  std::optional<PeerBytes> result;
  if (failure == 0) {
    const uint64_t first_paint = BytesUntilIdle(master, 5000, 300);
    // dialog puts the keypad in application mode, where Down comes as ESC O B.
    const bool typed = write(master, "\x1bOB", 3) == 3;
    const uint64_t down_key = typed ? BytesUntilIdle(master, 2000, 300) : 0;
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    if (first_paint > 0) result = PeerBytes{first_paint, down_key};
  }
  close(master);
  unlink(rc);
  return result;
}

// One figure side by side: ours, the peer's (or "-") and ours / peer.
inline std::string Versus(uint64_t ours, std::optional<uint64_t> peer) {
  char text[64];
  const auto ours_count = static_cast<unsigned long long>(ours);
  if (peer && *peer > 0) {
    std::snprintf(text, sizeof text, "%7llu %7llu %6.2f", ours_count,
                  static_cast<unsigned long long>(*peer),
                  static_cast<double>(ours) / static_cast<double>(*peer));
  } else {
    std::snprintf(text, sizeof text, "%7llu %7s %6s", ours_count, "-", "-");
  }
  return text;
}

inline void PrintVersusHeader(const char* change) {
  std::printf("%-16s %-7s %-22s   %s\n", "", "", "         first paint", change);
  std::printf("%-16s %-7s %7s %7s %6s   %7s %7s %6s", "TERM", "display", "ours", "dialog", "ratio",
              "ours", "dialog", "ratio");
}

// A row of the table: the TERM, the display, both figures against dialog's.
inline void PrintVersusRow(const char* terminal_type, const char* display, uint64_t first_paint,
                           uint64_t change, const std::optional<PeerBytes>& peer) {
  std::printf("%-16s %-7s %s   %s", terminal_type, display,
              Versus(first_paint, peer ? std::optional(peer->first_paint) : std::nullopt).c_str(),
              Versus(change, peer ? std::optional(peer->down_key) : std::nullopt).c_str());
}

}  // namespace bench
