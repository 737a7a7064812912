// A program running in a private tmux server at 80 x 25, for end-to-end tests of the
// real terminal path: type keys, read the screen, wait for texts.
#pragma once

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <unistd.h>

namespace test_support {

inline std::string ShellQuote(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) {
    if (c == '\'') quoted += "'\\''";
    else quoted += c;
  }
  return quoted + "'";
}

inline std::string RunCapture(const std::string& command) {
  std::string output;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[4096];
    std::size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
    pclose(pipe);
  }
  return output;
}

class TmuxSession {
 public:
  // Starts command (a shell command line) in directory; when it ends, the pane shows
  // "[exit N]" and stays open.
  TmuxSession(const std::string& directory, const std::string& command)
      : socket_("vaultix-e2e-" + std::to_string(getpid()) + "-" + std::to_string(counter_++)) {
    const std::string script = "cd " + ShellQuote(directory) + " && " + command +
                               "; echo \"[exit $?]\"; sleep 600";
    Tmux("new-session -d -s main -x 80 -y 25 " + ShellQuote(script));
  }
  TmuxSession(const TmuxSession&) = delete;
  TmuxSession& operator=(const TmuxSession&) = delete;
  ~TmuxSession() { Tmux("kill-server"); }

  // Keys in tmux send-keys form: "Enter", "Escape", "Down", "F1", "M-h", or text with -l.
  void SendKeys(const std::string& keys) { Tmux("send-keys -t main " + keys); }
  void Type(const std::string& text) { Tmux("send-keys -t main -l " + ShellQuote(text)); }

  std::string Screen() { return Tmux("capture-pane -p -t main"); }
  std::string ScreenWithColours() { return Tmux("capture-pane -p -e -t main"); }

  // Waits until the screen shows text; returns false after the timeout.
  bool WaitFor(const std::string& text, int timeout_ms = 10000) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    while (std::chrono::steady_clock::now() < deadline) {
      if (Screen().find(text) != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }

 private:
  std::string Tmux(const std::string& arguments) {
    return RunCapture("tmux -L " + socket_ + " " + arguments + " 2>/dev/null");
  }

  std::string socket_;
  static inline int counter_ = 0;
};

}  // namespace test_support
