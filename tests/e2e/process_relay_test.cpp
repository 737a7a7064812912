// A program on the real console runs a child that prints, clears the screen and
// leaves its terminal raw: the child writes on the program's screen, and what it
// wrote stays there after it ends, while the program goes on reading its keys.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "tests/support/build_tree.h"
#include "tests/support/tmux_session.h"  // RunCapture, ShellQuote

namespace {

namespace fs = std::filesystem;
using test_support::ShellQuote;
using test_support::RunCapture;

// One tmux server of this test's own, one 80 x 25 window.
class TmuxWindow {
 public:
  explicit TmuxWindow(const std::string& command)
      : tmux_("tmux -L process-relay-" + std::to_string(getpid()) + " ") {
    RunCapture(tmux_ + "-f /dev/null new-session -d -x 80 -y 25 " + ShellQuote(command));
  }
  ~TmuxWindow() { RunCapture(tmux_ + "kill-server 2>/dev/null"); }

  std::string Screen(bool with_attributes = false) {
    return RunCapture(tmux_ + "capture-pane -p" + (with_attributes ? " -e" : "") + " -t 0");
  }
  void Type(const std::string& key) { RunCapture(tmux_ + "send-keys -t 0 " + key); }
  bool Running() { return RunCapture(tmux_ + "has-session -t 0 2>/dev/null && echo yes") == "yes\n"; }

  bool WaitFor(const std::function<bool()>& done) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return done();
  }
  bool WaitForText(const std::string& text) {
    return WaitFor([&] { return Screen().find(text) != std::string::npos; });
  }

 private:
  std::string tmux_;
};

TEST(ProcessRelayTest, TheChildWritesOnTheProgramsScreenAndItsOutputStays) {
  const fs::path helpers = test_support::BuildTree() / "tests" / "machine";
  const fs::path parent = helpers / "terminal" / "process_console_parent";
  const fs::path child = helpers / "process" / "process_test_child";
  ASSERT_TRUE(fs::exists(parent) && fs::exists(child))
      << "build the targets process_console_parent and process_test_child first";
  const fs::path done = fs::temp_directory_path() / ("process-relay-" + std::to_string(getpid()));
  fs::remove(done);

  TmuxWindow window("env -u DOS_DRIVE_C " + ShellQuote(parent.string()) + " " + ShellQuote(child.string()) +
                    " screen " + ShellQuote(done.string()));
  ASSERT_TRUE(window.WaitForText("PARENT SCREEN")) << window.Screen();

  window.Type("x");
  ASSERT_TRUE(window.WaitForText("CHILD WAITING")) << window.Screen();
  // The child cleared the PC screen and wrote from its top left, in bright red on the
  // blue the parent's cursor stood on.
  EXPECT_EQ(window.Screen().find("PARENT SCREEN"), std::string::npos) << window.Screen();
  EXPECT_EQ(window.Screen().rfind("CHILD WAITING", 0), 0u) << window.Screen();
  EXPECT_EQ(window.Screen().find("child line"), std::string::npos) << window.Screen();

  window.Type("y");
  ASSERT_TRUE(window.WaitFor([&] { return fs::exists(done); }));
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_EQ(window.Screen().rfind("CHILD WAITING", 0), 0u) << window.Screen();

  // The program still reads its keys and ends, its last screen the child's.
  window.Type("z");
  EXPECT_TRUE(window.WaitFor([&] { return !window.Running(); }));
  fs::remove(done);
}

}  // namespace
