// RunChild: the child on a pty of its own, relayed to the user's terminal.
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

#include "machine/console/headless.h"
#include "machine/console/keyboard.h"
#include "machine/console/session.h"
#include "machine/process/child.h"
#include "machine/process/child_launch.h"
#include "machine/process/pty_child.h"
#include "machine/process/terminal_keys.h"
#include "machine/process/terminal_relay.h"

namespace machine {
namespace {

constexpr size_t kKeptOutput = 1 << 20;
constexpr auto kEscapeWait = std::chrono::milliseconds(50);
constexpr int kPollMs = 20;

std::string& KeptOutput() {
  static std::string output;
  return output;
}

void Keep(std::string_view output) {
  std::string& kept = KeptOutput();
  kept.append(output.substr(0, std::min(output.size(), kKeptOutput - kept.size())));
}

void WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t written = write(fd, bytes.data(), bytes.size());
    if (written > 0) {
      bytes.remove_prefix(static_cast<size_t>(written));
    } else if (!(written < 0 && (errno == EINTR || errno == EAGAIN))) {
      return;
    }
  }
}

// Headless, the scripted keys stand for what the user types later; only the hot
// key is taken, and only when it is the next one. The BIOS key of an Alt hot key
// has no character, as the keyboard gives it.
std::optional<KeyWord> ScriptedHotKey(const std::optional<HotKey>& hot_key) {
  if (!hot_key || !(hot_key->shift_mask & shift::kAlt)) return std::nullopt;
  return MakeKey(hot_key->scan_code, 0);
}

class Relay {
 public:
  Relay(PtyChild& child, std::vector<std::string> hot_key_bytes, std::optional<KeyWord> scripted_hot_key,
        bool terminal)
      : child_(child), scripted_hot_key_(scripted_hot_key), scanner_(std::move(hot_key_bytes)),
        terminal_(terminal), user_input_(terminal) {}

  // Relays until the child ends (false) or the hot key is pressed (true).
  bool Run() {
    for (;;) {
      pollfd fds[3] = {{child_.master(), POLLIN, 0},
                       {user_input_ ? STDIN_FILENO : -1, POLLIN, 0},
                       {terminal_ ? resize_.fd() : -1, POLLIN, 0}};
      poll(fds, 3, kPollMs);
      if (fds[0].revents & POLLIN) Show(child_.ReadAvailable());
      if (fds[1].revents & POLLIN) {
        if (TakeUserInput()) return true;
      } else if (fds[1].revents & (POLLHUP | POLLERR | POLLNVAL)) {
        user_input_ = false;
      }
      FlushHeldEscape();
      if (fds[2].revents & POLLIN && resize_.TakeResize()) {
        child_.SetWindowSize(WindowSizeOf(STDOUT_FILENO));
      }
      if (!terminal_ && scripted_hot_key_ && headless::TakeScriptedKey(*scripted_hot_key_)) return true;
      if (child_.Ended()) {
        Show(child_.ReadAvailable());
        return false;
      }
    }
  }

 private:
  void Show(std::string_view output) {
    Keep(output);
    if (terminal_) WriteAll(STDOUT_FILENO, output);
  }

  bool TakeUserInput() {
    char bytes[1024];
    ssize_t got = read(STDIN_FILENO, bytes, sizeof bytes);
    if (got <= 0) {
      if (got == 0 || errno != EINTR) user_input_ = false;
      return false;
    }
    HotKeyScanner::Result result = scanner_.Feed(std::string_view(bytes, static_cast<size_t>(got)));
    child_.Type(result.forward);
    if (scanner_.Holding()) held_since_ = std::chrono::steady_clock::now();
    return result.hot_key;
  }

  void FlushHeldEscape() {
    if (scanner_.Holding() && std::chrono::steady_clock::now() - held_since_ >= kEscapeWait) {
      child_.Type(scanner_.Flush());
    }
  }

  PtyChild& child_;
  std::optional<KeyWord> scripted_hot_key_;
  HotKeyScanner scanner_;
  bool terminal_;
  bool user_input_;
  ResizeWatch resize_;
  std::chrono::steady_clock::time_point held_since_{};
};

}  // namespace

const std::string& LastChildOutput() { return KeptOutput(); }

ChildOutcome RunChild(std::string_view dos_program, const std::vector<std::string>& arguments,
                      std::optional<HotKey> hot_key) {
  KeptOutput().clear();
  ChildLaunch launch;
  ChildOutcome failed;
  failed.start_error = PrepareLaunch(dos_program, arguments, launch);
  if (failed.start_error != dos::Error::None) return failed;
  bool terminal = !IsHeadless();
  launch.window = terminal ? WindowSizeOf(STDOUT_FILENO) : winsize{25, 80, 0, 0};

  PtyChild child;
  failed.start_error = child.Start(launch);
  if (failed.start_error != dos::Error::None) return failed;
  DiscardPendingInput();
  child.Type(TerminalBytes(TakeBufferedKeys()));

  bool interrupted = false;
  if (terminal) SuspendScreen();
  {
    std::optional<RawTerminal> raw;
    if (terminal) raw.emplace(STDIN_FILENO);
    Relay relay(child, hot_key ? HotKeyBytes(*hot_key) : std::vector<std::string>{},
                ScriptedHotKey(hot_key), terminal);
    interrupted = relay.Run();
    if (interrupted) child.EndSession();
  }
  if (terminal) ResumeScreen();

  ChildOutcome outcome = OutcomeOfWaitStatus(child.wait_status());
  outcome.interrupted = interrupted;
  return outcome;
}

}  // namespace machine
