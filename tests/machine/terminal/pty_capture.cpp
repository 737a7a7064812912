#include "pty_capture.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <chrono>
#include <csignal>

namespace machine::testing_pty {

PtyCapture::PtyCapture(int rows, int columns) {
  winsize size{static_cast<unsigned short>(rows), static_cast<unsigned short>(columns), 0, 0};
  openpty(&master_, &slave_, nullptr, nullptr, &size);
  [[maybe_unused]] const int piped = pipe(stop_pipe_);
  reader_ = std::thread([this] { Run(); });
}

PtyCapture::~PtyCapture() {
  [[maybe_unused]] const ssize_t written = write(stop_pipe_[1], "x", 1);
  reader_.join();
  close(stop_pipe_[0]);
  close(stop_pipe_[1]);
  close(master_);
  close(slave_);
}

void PtyCapture::Run() {
  pollfd fds[2] = {{master_, POLLIN, 0}, {stop_pipe_[0], POLLIN, 0}};
  char buffer[8192];
  while (poll(fds, 2, -1) >= 0 && !(fds[1].revents & POLLIN)) {
    if (!(fds[0].revents & POLLIN)) continue;
    const ssize_t got = read(master_, buffer, sizeof buffer);
    if (got <= 0) break;
    std::lock_guard lock(mutex_);
    received_.append(buffer, static_cast<std::size_t>(got));
  }
}

// What was written before the call is either read already or still waiting in the
// pty: the output counts as complete once nothing waits and nothing new came for a
// few checks in a row (a busy machine may leave the reader unscheduled for a while).
std::string PtyCapture::Take() {
  constexpr int kQuietChecks = 3;
  std::size_t seen = static_cast<std::size_t>(-1);
  int quiet = 0;
  for (int i = 0; i < 400 && quiet < kQuietChecks; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    int waiting = 0;
    ioctl(master_, FIONREAD, &waiting);
    std::lock_guard lock(mutex_);
    quiet = waiting == 0 && received_.size() == seen ? quiet + 1 : 0;
    seen = received_.size();
  }
  std::lock_guard lock(mutex_);
  std::string taken;
  taken.swap(received_);
  return taken;
}

void PtyCapture::Resize(int rows, int columns) {
  winsize size{static_cast<unsigned short>(rows), static_cast<unsigned short>(columns), 0, 0};
  ioctl(master_, TIOCSWINSZ, &size);
  raise(SIGWINCH);
}

void PtyCapture::Type(const std::string& bytes) {
  [[maybe_unused]] const ssize_t written = write(master_, bytes.data(), bytes.size());
}

std::string StripSequences(const std::string& bytes) {
  std::string text;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\x0F') continue;  // shift-in, part of some attributes-off strings
    if (bytes[i] != '\x1B') {
      text += bytes[i];
      continue;
    }
    const char next = i + 1 < bytes.size() ? bytes[i + 1] : '\0';
    if (next == '[') {
      std::size_t end = i + 2;
      while (end < bytes.size() && bytes[end] >= 0x20 && bytes[end] <= 0x3F) ++end;
      if (end < bytes.size() && bytes[end] >= 0x40 && bytes[end] <= 0x7E) {
        i = end;
        continue;
      }
    } else if ((next == '(' || next == ')') && i + 2 < bytes.size()) {
      i += 2;
      continue;
    } else if (next == '=' || next == '>' || next == '7' || next == '8') {
      ++i;
      continue;
    }
    text += "<ESC>";
  }
  return text;
}

std::size_t Utf8Length(const std::string& text) {
  std::size_t count = 0;
  for (char c : text) count += (static_cast<uint8_t>(c) & 0xC0) != 0x80 ? 1 : 0;
  return count;
}

}  // namespace machine::testing_pty
