// The backend behind the console: the terminal or the headless test double. The
// keyboard, mouse, clock and session functions reach it through Backend().
#pragma once

#include <memory>
#include <string_view>

namespace machine {

enum class InputWanted { kAny, kKey };

class ConsoleBackend {
 public:
  virtual ~ConsoleBackend() = default;
  virtual bool IsHeadless() const = 0;
  // Brings the display up to date with video memory.
  virtual void Draw() = 0;
  // Queues arrived input (QueueInput), waiting up to real_ms of real time for some
  // (0 only looks, -1 waits for ever).
  virtual void Collect(int real_ms, InputWanted wanted) = 0;
  // Drops input that has arrived but not been decoded.
  virtual void DiscardInput() = 0;
  virtual void Bell() = 0;
  virtual bool ReportsMouse() const = 0;
  // A descriptor that becomes readable when the display changes size; -1: none.
  virtual int ResizeEventFd() const { return -1; }
  // The display cannot show the screen now (the terminal is too small): keys wait,
  // unread, until it can.
  virtual bool HoldsInput() const { return false; }
  // Leaves the display for good: the last screen stays as text, then the report
  // line when there is one.
  virtual void Finish(std::string_view report) = 0;
};

ConsoleBackend& Backend();
// Replaces the backend (the old one restores what it owns first) and resets the
// machine: blank screen, empty keyboard buffer, clock at 0.
void InstallBackend(std::unique_ptr<ConsoleBackend> backend);

}  // namespace machine
