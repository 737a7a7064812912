// An 80 x 25 pseudo-terminal whose output is read and thrown away, so that the
// terminal backend can be measured on it without ever blocking.
#pragma once

#include <poll.h>
#include <pty.h>
#include <unistd.h>

#include <atomic>
#include <thread>

namespace bench {

class PtySink {
 public:
  PtySink() {
    winsize size{25, 80, 0, 0};
    openpty(&master_, &slave_, nullptr, nullptr, &size);
    drain_ = std::thread([this] {
      char buffer[8192];
      pollfd fd{master_, POLLIN, 0};
      while (!stop_) {
        if (poll(&fd, 1, 20) > 0 && read(master_, buffer, sizeof buffer) <= 0) break;
      }
    });
  }
  PtySink(const PtySink&) = delete;
  PtySink& operator=(const PtySink&) = delete;
  ~PtySink() {
    stop_ = true;
    drain_.join();
    close(master_);
    close(slave_);
  }

  int master() const { return master_; }  // writing here types into the terminal
  int slave() const { return slave_; }    // the terminal the backend draws on

 private:
  int master_ = -1;
  int slave_ = -1;
  std::atomic<bool> stop_ = false;
  std::thread drain_;
};

}  // namespace bench
