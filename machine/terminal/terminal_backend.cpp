#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "machine/console/backend.h"
#include "machine/console/headless_backend.h"
#include "machine/console/input_queue.h"
#include "machine/console/key_decoder.h"
#include "machine/terminal/screen_painter.h"
#include "machine/console/screen_text.h"
#include "machine/console/session.h"
#include "machine/terminal/terminal.h"
#include "machine/terminal/locale_charset.h"
#include "machine/terminal/terminal_caps.h"
#include "machine/terminal/terminal_dump.h"
#include "machine/terminal/terminal_guard.h"
#include "machine/console/video.h"

namespace machine {
namespace {

constexpr std::string_view kMouseOn = "\x1B[?1000h\x1B[?1002h\x1B[?1006h";
constexpr std::string_view kMouseOff = "\x1B[?1003l\x1B[?1006l\x1B[?1002l\x1B[?1000l";
constexpr std::string_view kSmallNotice = "Vaultix: make the window at least 80 x 25 to go on.";
// Ctrl-L: the whole screen drawn again. No field of either program takes it (their
// line editors drop control characters), and delivered it would answer "press any
// key", so the terminal edge keeps it: a repaint never acts.
constexpr KeyWord kCtrlL = MakeKey(0x26, 0x0C);

uint64_t bytes_written = 0;

[[noreturn]] void FailToStart(const std::string& why) {
  std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, why.c_str());
  std::exit(1);
}

Display ChooseDisplay(const TerminalCaps& caps) {
  const char* forced = std::getenv("VAULTIX_DISPLAY");
  const std::string_view choice = forced != nullptr ? forced : "";
  if (choice == "mono") return Display::kMono;
  if (choice != "colour" && choice != "color") {
    const char* no_colour = std::getenv("NO_COLOR");
    if ((no_colour != nullptr && *no_colour != '\0') || caps.colours < 8) return Display::kMono;
  }
  return caps.colours >= 16 ? Display::kColour16 : Display::kColour8;
}

termios RawModes(termios modes) {
  modes.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR |
                                          ICRNL | IXON | IXOFF);
  modes.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  modes.c_cflag |= CS8;
  modes.c_cc[VMIN] = 1;
  modes.c_cc[VTIME] = 0;
  return modes;
}

class TerminalBackend : public ConsoleBackend {
 public:
  TerminalBackend(int input_fd, int output_fd, const TerminalCaps& caps)
      : input_fd_(input_fd), output_fd_(output_fd), caps_(caps), display_(ChooseDisplay(caps)),
        charset_(ReadLocaleCharset(caps)) {
    if (!charset_.utf8) {
      painter_.UseGlyphs(&charset_.glyphs);
      decoding_.high_characters = &charset_.high_characters;
    }
    tcgetattr(input_fd_, &original_modes_);
    SetVideoModeForDisplay();
    ResizeSignalFd();
    DivertStandardError();
    EnterScreen();
  }

  ~TerminalBackend() override {
    if (!finished_) LeaveScreen();
    ReplayStandardError();
    ReleaseTerminalCaps();
  }

  bool IsHeadless() const override { return false; }

  void Draw() override {
    if (finished_) return;
    if (TakeContinued()) BackFromStop();
    if (DrainResizeSignals()) NoteResize();
    if (TooSmall()) {
      ShowSmallNotice();
    } else {
      if (notice_shown_) {
        notice_shown_ = false;
        painter_.Invalidate();
      }
      const Display display = EffectiveDisplay();
      if (display != painted_display_) painter_.Invalidate();
      painted_display_ = display;
      const std::string frame = painter_.Paint(Video(), display, caps_, rows_ == kScreenRows);
      Write(frame);
      if (!frame.empty()) DumpDrawnFrame(Video(), display, false);
    }
    Flush();
  }

  void Collect(int real_ms, InputWanted /*wanted*/) override {
    if (finished_) return;
    if (WaitReadable(real_ms)) ReadAvailable();
    if (!pending_bytes_.empty()) {
      Decode(false);
      if (!pending_bytes_.empty() && !WaitReadable(EscapeTimeoutMs(), false)) Decode(true);
    }
  }

  void DiscardInput() override {
    tcflush(input_fd_, TCIFLUSH);
    if (WaitReadable(0, false)) ReadAvailable();
    pending_bytes_.clear();
    decoding_.in_paste = false;
  }

  void Bell() override {
    Write(caps_.ring_bell);
    Flush();
  }

  bool ReportsMouse() const override { return caps_.lists_mouse; }
  int ResizeEventFd() const override { return ResizeSignalFd(); }

  bool HoldsInput() const override { return !finished_ && TooSmall(); }

  void Finish(std::string_view report) override {
    if (finished_) return;
    LeaveScreen();
    finished_ = true;
    const std::string text = ScreenAsText(Video(), charset_.utf8 ? nullptr : &charset_.text);
    Write(caps_.enter_screen.empty() ? TextOverFrame(text) : text);
    if (!report.empty()) {
      Write(report);
      Write("\n");
    }
    Flush();
    DumpDrawnFrame(Video(), EffectiveDisplay(), true);
    ReplayStandardError();
  }

 private:
  void SetVideoModeForDisplay() { SetVideoMode(display_ == Display::kMono ? 7 : 3); }

  // Which rendering video memory gets: mode 7 always looks like an MDA.
  Display EffectiveDisplay() const { return VideoMode() == 7 ? Display::kMono : display_; }

  // Without an alternate screen the last frame is still up when the program ends: the
  // text is written over it row by row, each row erased to its end, not after a
  // clear, which some terminals (tmux) first copy into the scrollback.
  std::string TextOverFrame(std::string_view text) const {
    if (caps_.clear_line_end.empty()) return caps_.attributes_off + caps_.clear + std::string(text);
    std::string bytes = caps_.attributes_off;
    int text_rows = 0;
    for (int row = 0; row < kScreenRows; ++row) {
      bytes += MoveTo(caps_, row, 0);
      const std::size_t end = text.find('\n');
      if (end != std::string_view::npos) {
        bytes += text.substr(0, end);
        text.remove_prefix(end + 1);
        text_rows = row + 1;
      }
      bytes += caps_.clear_line_end;
    }
    // The cursor goes below the text, as after writing it on a fresh screen.
    return bytes + (text_rows < kScreenRows ? MoveTo(caps_, text_rows, 0) : "\n");
  }

  bool TooSmall() const { return rows_ < kScreenRows || columns_ < kScreenColumns; }

  std::string_view MouseOn() const { return caps_.lists_mouse ? kMouseOn : ""; }
  std::string_view MouseOff() const { return caps_.lists_mouse ? kMouseOff : ""; }

  // The terminal as the program found it: modes off, the cursor visible in the
  // terminal's own shape, the normal screen.
  std::string RestoreBytes() const {
    return std::string(MouseOff()) + caps_.paste_off + caps_.attributes_off + caps_.show_cursor +
           caps_.reset_cursor_shape + caps_.leave_screen;
  }

  std::string ModeBytes() const {
    std::string bytes = std::string(MouseOn()) + caps_.paste_on;
    if (!charset_.utf8) bytes += caps_.enable_alternate;
    return bytes;
  }

  void EnterScreen() {
    const termios raw_modes = RawModes(original_modes_);
    tcsetattr(input_fd_, TCSADRAIN, &raw_modes);
    ArmTerminalGuard({input_fd_, output_fd_, original_modes_, raw_modes, RestoreBytes(),
                      caps_.enter_screen + ModeBytes()});
    Write(caps_.enter_screen);
    Write(ModeBytes());
    QuerySize();
  }

  // The guard has already taken the terminal back (raw modes, the screen and the
  // modes as at start); what changed meanwhile is drawn anew.
  void BackFromStop() {
    painter_.Invalidate();
    notice_shown_ = false;
  }

  void Repaint() {
    Write(ModeBytes());
    painter_.Invalidate();
    notice_shown_ = false;
    Draw();
  }

  void LeaveScreen() {
    Write(RestoreBytes());
    Flush();
    tcsetattr(input_fd_, TCSADRAIN, &original_modes_);
    DisarmTerminalGuard();
  }

  void QuerySize() {
    winsize size{};
    if (ioctl(output_fd_, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
      rows_ = size.ws_row;
      columns_ = size.ws_col;
    }
  }

  void NoteResize() {
    QuerySize();
    painter_.Invalidate();
    notice_shown_ = false;
  }

  void ShowSmallNotice() {
    if (notice_shown_) return;
    notice_shown_ = true;
    painter_.Invalidate();
    Write(caps_.attributes_off + caps_.clear + caps_.hide_cursor);
    Write(kSmallNotice.substr(0, static_cast<std::size_t>(columns_)));
  }

  bool WaitReadable(int real_ms, bool watch_resize = true) {
    pollfd fds[2] = {{input_fd_, POLLIN, 0}, {ResizeSignalFd(), POLLIN, 0}};
    const nfds_t count = watch_resize && fds[1].fd >= 0 ? 2 : 1;
    while (true) {
      const int ready = poll(fds, count, real_ms);
      if (ready < 0 && errno == EINTR) continue;
      if (ready <= 0) return false;
      if (count == 2 && (fds[1].revents & POLLIN)) Draw();
      return (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) != 0;
    }
  }

  void ReadAvailable() {
    char buffer[4096];
    const ssize_t got = read(input_fd_, buffer, sizeof buffer);
    if (got > 0) {
      pending_bytes_.append(buffer, static_cast<std::size_t>(got));
    } else if (got == 0 || (errno != EINTR && errno != EAGAIN)) {
      // The terminal went away: nobody can answer, so end as a hang-up would.
      LeaveScreen();
      finished_ = true;
      std::_Exit(1);
    }
  }

  // A typed character the PC's code page lacks, or a paste where no field takes it,
  // cannot reach the program: it rings the bell (once), so the user knows it went
  // nowhere. While the small-terminal notice hides the screen, what is typed is
  // dropped: nobody acts on keys without seeing what they do.
  void Decode(bool complete) {
    decoding_.text_field = Video().cursor_shape != CursorShape::kHidden;
    bool ring = false, repaint = false;
    for (const InputEvent& event : DecodeBuffer(pending_bytes_, complete, decoding_)) {
      if (event.untypable) {
        ring = true;
      } else if (!event.is_mouse && event.key == kCtrlL) {
        repaint = true;
      } else if (!HoldsInput()) {
        QueueInput(event);
      }
    }
    if (ring) Bell();
    if (repaint) Repaint();
  }

  void Write(std::string_view bytes) { output_.append(bytes); }

  void Flush() {
    HoldStops();
    std::string_view rest = output_;
    while (!rest.empty()) {
      const ssize_t written = write(output_fd_, rest.data(), rest.size());
      if (written < 0 && errno == EINTR) continue;
      if (written <= 0) break;
      bytes_written += static_cast<uint64_t>(written);
      rest.remove_prefix(static_cast<std::size_t>(written));
    }
    output_.clear();
    ReleaseStops();
  }

  int input_fd_, output_fd_;
  TerminalCaps caps_;
  Display display_;
  Display painted_display_ = Display::kMono;
  LocaleCharset charset_;
  termios original_modes_{};
  ScreenPainter painter_;
  std::string pending_bytes_, output_;
  DecodeContext decoding_;
  int rows_ = kScreenRows, columns_ = kScreenColumns;
  bool notice_shown_ = false, finished_ = false;
};

void Start(int input_fd, int output_fd, const std::string& terminal_type) {
  if (!isatty(input_fd) || !isatty(output_fd)) {
    FailToStart("standard input and output must be a terminal");
  }
  TerminalCaps caps;
  const std::string problem = LoadTerminalCaps(terminal_type, output_fd, caps);
  if (!problem.empty()) FailToStart(problem);
  InstallBackend(std::make_unique<TerminalBackend>(input_fd, output_fd, caps));
}

}  // namespace

void StartTerminal() { Start(STDIN_FILENO, STDOUT_FILENO, {}); }

void StartTerminalOn(int input_fd, int output_fd, const std::string& terminal_type) {
  Start(input_fd, output_fd, terminal_type);
}

void StopTerminal() {
  Backend().Finish("");
  InstallBackend(MakeHeadlessBackend());
}

uint64_t TerminalBytesWritten() { return bytes_written; }

}  // namespace machine
