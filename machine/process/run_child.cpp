// RunChild: the child on a pty of its own, writing on the PC's screen.
#include <poll.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <string>

#include "machine/console/backend.h"
#include "machine/console/headless.h"
#include "machine/console/key_decoder.h"
#include "machine/console/keyboard.h"
#include "machine/console/session.h"
#include "machine/console/video.h"
#include "machine/dos/environment.h"
#include "machine/process/child.h"
#include "machine/process/child_launch.h"
#include "machine/process/child_screen.h"
#include "machine/process/pty_child.h"
#include "machine/process/terminal_keys.h"

namespace machine {
namespace {

constexpr size_t kKeptOutput = 1 << 20;
// A child that writes without a pause is drawn this often; one that pauses, at once.
constexpr auto kLongestUndrawn = std::chrono::milliseconds(40);
// Only where the kernel cannot watch the child's end: how often to look.
constexpr int kExitPollMs = 20;

using Clock = std::chrono::steady_clock;

std::string& KeptOutput() {
  static std::string output;
  return output;
}

void Keep(std::string_view output) {
  std::string& kept = KeptOutput();
  kept.append(output.substr(0, std::min(output.size(), kKeptOutput - kept.size())));
}

// Headless, the scripted keys stand for what the user types later; only the hot
// key is taken, and only when it is the next one. The BIOS key of an Alt hot key
// has no character, as the keyboard gives it.
std::optional<KeyWord> ScriptedHotKey(const std::optional<HotKey>& hot_key) {
  if (!hot_key || !(hot_key->shift_mask & shift::kAlt)) return std::nullopt;
  return MakeKey(hot_key->scan_code, 0);
}

bool EndsWithNoCase(std::string_view text, std::string_view suffix) {
  if (text.size() < suffix.size()) return false;
  return std::equal(suffix.begin(), suffix.end(), text.end() - static_cast<long>(suffix.size()),
                    [](char a, char b) { return a == std::toupper(static_cast<unsigned char>(b)); });
}

// The companions and anything with a DOS program's extension write DOS text; other
// host programs write UTF-8.
ChildText TextOf(const std::string& host_program) {
  const bool companion = dos::IsCompanion(host_program);
  for (std::string_view extension : {".COM", ".EXE", ".BAT"}) {
    if (EndsWithNoCase(host_program, extension)) return ChildText::kCp437;
  }
  return companion ? ChildText::kCp437 : ChildText::kUtf8;
}

// A descriptor that becomes readable when the child ends; -1 where there is none.
int ExitWatchOf(pid_t pid) { return static_cast<int>(syscall(SYS_pidfd_open, pid, 0)); }

class Relay {
 public:
  Relay(PtyChild& child, ChildScreen& screen, std::vector<std::string> hot_key_bytes,
        std::optional<KeyWord> scripted_hot_key, bool terminal)
      : child_(child), screen_(screen), scanner_(std::move(hot_key_bytes)),
        scripted_hot_key_(terminal ? std::nullopt : scripted_hot_key), terminal_(terminal),
        user_input_(terminal), exit_watch_(ExitWatchOf(child.pid())) {}
  ~Relay() {
    if (exit_watch_ >= 0) close(exit_watch_);
  }
  Relay(const Relay&) = delete;
  Relay& operator=(const Relay&) = delete;

  // Runs until the child ends (false) or the hot key is pressed (true).
  bool Run() {
    for (;;) {
      pollfd fds[4] = {{child_.master(), POLLIN, 0},
                       {user_input_ ? STDIN_FILENO : -1, POLLIN, 0},
                       {exit_watch_, POLLIN, 0},
                       {terminal_ ? Backend().ResizeEventFd() : -1, POLLIN, 0}};
      poll(fds, 4, WaitMs());
      const bool wrote = fds[0].revents & POLLIN;
      if (wrote) Show(child_.ReadAvailable());
      if (fds[1].revents & POLLIN) {
        if (TakeUserInput()) return true;
      } else if (fds[1].revents & (POLLHUP | POLLERR | POLLNVAL)) {
        user_input_ = false;
      }
      FlushHeldEscape();
      if (fds[3].revents & POLLIN) Refresh();  // drawn at the terminal's new size
      if (undrawn_ && (!wrote || Clock::now() - undrawn_since_ >= kLongestUndrawn)) Draw();
      if (scripted_hot_key_ && headless::TakeScriptedKey(*scripted_hot_key_)) return true;
      if (child_.Ended()) {
        Show(child_.ReadAvailable());
        Draw();
        return false;
      }
    }
  }

 private:
  int WaitMs() const {
    // A scripted hot key is taken once the child has had a moment to start.
    int wait_ms = exit_watch_ >= 0 && !scripted_hot_key_ ? -1 : kExitPollMs;
    auto shorten = [&](int ms) { wait_ms = wait_ms < 0 ? ms : std::min(wait_ms, ms); };
    if (scanner_.Holding()) shorten(EscapeTimeoutMs());
    if (undrawn_) shorten(static_cast<int>(kLongestUndrawn.count()));
    return wait_ms;
  }

  void Show(std::string_view output) {
    Keep(output);
    screen_.Feed(output);
    child_.Type(screen_.TakeReplies());
    for (int bells = screen_.TakeBells(); bells > 0; --bells) Backend().Bell();
    if (screen_.TakeChanged() && !undrawn_) {
      undrawn_ = true;
      undrawn_since_ = Clock::now();
    }
  }

  void Draw() {
    undrawn_ = false;
    Refresh();
  }

  bool TakeUserInput() {
    char bytes[1024];
    ssize_t got = read(STDIN_FILENO, bytes, sizeof bytes);
    if (got <= 0) {
      if (got == 0 || errno != EINTR) user_input_ = false;
      return false;
    }
    HotKeyScanner::Result result = scanner_.Feed(std::string_view(bytes, static_cast<size_t>(got)));
    child_.Type(WithoutPasteBrackets(WithoutMouseReports(result.forward)));
    if (scanner_.Holding()) held_since_ = Clock::now();
    return result.hot_key;
  }

  void FlushHeldEscape() {
    const auto escape_wait = std::chrono::milliseconds(EscapeTimeoutMs());
    if (scanner_.Holding() && Clock::now() - held_since_ >= escape_wait) {
      child_.Type(scanner_.Flush());
    }
  }

  PtyChild& child_;
  ChildScreen& screen_;
  HotKeyScanner scanner_;
  std::optional<KeyWord> scripted_hot_key_;
  bool terminal_;
  bool user_input_;
  int exit_watch_;
  bool undrawn_ = false;
  Clock::time_point undrawn_since_{}, held_since_{};
};

}  // namespace

const std::string& LastChildOutput() { return KeptOutput(); }

ChildOutcome RunChild(std::string_view dos_program, const std::vector<std::string>& arguments,
                      std::optional<HotKey> hot_key, std::optional<uint8_t> attribute) {
  KeptOutput().clear();
  ChildLaunch launch;
  ChildOutcome failed;
  failed.start_error = PrepareLaunch(dos_program, arguments, launch);
  if (failed.start_error != dos::Error::None) return failed;
  launch.window = winsize{kScreenRows, kScreenColumns, 0, 0};

  // The child may run long before it writes, or write nothing at all: what the
  // program drew before it must be on the terminal while it runs.
  Refresh();
  PtyChild child;
  failed.start_error = child.Start(launch);
  if (failed.start_error != dos::Error::None) return failed;
  DiscardPendingInput();
  child.Type(TerminalBytes(TakeBufferedKeys()));

  bool interrupted = false;
  {
    ChildScreen screen(Video(), attribute.value_or(ReadCell(CursorColumn(), CursorRow()).attribute),
                       TextOf(launch.host_program));
    Relay relay(child, screen, hot_key ? HotKeyBytes(*hot_key) : std::vector<std::string>{},
                ScriptedHotKey(hot_key), !IsHeadless());
    interrupted = relay.Run();
    if (interrupted) child.EndSession();
  }

  ChildOutcome outcome = OutcomeOfWaitStatus(child.wait_status());
  outcome.interrupted = interrupted;
  return outcome;
}

}  // namespace machine
