// A pseudo-terminal for the terminal backend's tests: the backend draws on its slave
// side, a thread collects every byte that arrives at the master side.
#pragma once

#include <string>
#include <thread>
#include <mutex>

namespace machine::testing_pty {

class PtyCapture {
 public:
  PtyCapture(int rows, int columns);
  ~PtyCapture();
  int slave() const { return slave_; }
  int master() const { return master_; }
  // What the terminal received since the last call, once it has been quiet a moment.
  std::string Take();
  void Resize(int rows, int columns);  // sets the size and signals SIGWINCH
  void Type(const std::string& bytes);

 private:
  void Run();
  int master_ = -1, slave_ = -1;
  int stop_pipe_[2] = {-1, -1};
  std::mutex mutex_;
  std::string received_;
  std::thread reader_;
};

// Screen content with the control sequences (and shift-ins) the backend writes taken out. Any ESC
// that does not start a well-formed sequence is kept as "<ESC>" so tests see it.
std::string StripSequences(const std::string& bytes);
// The number of UTF-8 characters in text.
std::size_t Utf8Length(const std::string& text);

}  // namespace machine::testing_pty
