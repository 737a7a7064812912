// The installer's key codes through a terminal: mouse reports typed into a
// pseudo-terminal with real time between them, as a hand clicks.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "install/keys.h"
#include "machine/terminal/terminal.h"
#include "pty_capture.h"

namespace install {
namespace {

// Through a terminal: SGR mouse reports typed into a pseudo-terminal one at a time,
// with real time between them, as a hand clicks.
class TerminalKeysTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pty_ = std::make_unique<machine::testing_pty::PtyCapture>(25, 80);
    machine::StartTerminalOn(pty_->slave(), pty_->slave(), "xterm-256color");
    StartInput();
    ASSERT_TRUE(Input().mouse_present);
  }
  void TearDown() override {
    machine::StopTerminal();
    pty_.reset();
  }

  struct Typed {
    std::string bytes;
    int after_keys = 0;  // typed once the reader has taken this many keys
  };
  // Types the bytes 30 ms apart while the keys are read; with flush, FlushKeys
  // follows every key read.
  std::vector<int> ReadWhileTyping(const std::vector<Typed>& typed, std::size_t keys, bool flush) {
    std::atomic<int> keys_read = 0;
    std::thread typist([&] {
      for (const Typed& t : typed) {
        while (keys_read < t.after_keys) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        pty_->Type(t.bytes);
      }
    });
    std::vector<int> read;
    while (read.size() < keys) {
      read.push_back(GetKeyCode());
      if (flush) FlushKeys();
      ++keys_read;
    }
    typist.join();
    return read;
  }
  std::unique_ptr<machine::testing_pty::PtyCapture> pty_;
};

constexpr const char* kLeftDown = "\x1B[<0;10;5M";
constexpr const char* kLeftUp = "\x1B[<0;10;5m";
constexpr const char* kMiddleDown = "\x1B[<1;10;5M";
constexpr const char* kMiddleUp = "\x1B[<1;10;5m";
constexpr const char* kRightDown = "\x1B[<2;10;5M";
constexpr const char* kRightUp = "\x1B[<2;10;5m";
constexpr const char* kLeftDragged = "\x1B[<32;30;8M";
constexpr const char* kLeftUpThere = "\x1B[<0;30;8m";

// A click gives its key once, however long the button is held or dragged; a chord,
// in any order, gives F1 once; a flush after the key leaves nothing of the click
// behind. A release whose press was never seen, or was flushed, makes nothing.
TEST_F(TerminalKeysTest, EachClickGivesOneKey) {
  const struct {
    const char* what;
    std::vector<Typed> typed;
    std::vector<int> keys;
    bool flush;
  } cases[] = {
      {"left", {{kLeftDown}, {kLeftUp}, {"x", 1}}, {keycode::kEnter, 'x'}, false},
      {"right, then a flush", {{kRightDown}, {kRightUp}, {"x", 1}}, {keycode::kEscape, 'x'}, true},
      {"middle", {{kMiddleDown}, {kMiddleUp}, {"x", 1}}, {keycode::kF1, 'x'}, false},
      {"chord", {{kLeftDown}, {kRightDown}, {kLeftUp}, {kRightUp}, {"x", 1}}, {keycode::kF1, 'x'}, true},
      {"chord, right first", {{kRightDown}, {kLeftDown}, {kLeftUp}, {kRightUp}, {"x", 1}}, {keycode::kF1, 'x'}, false},
      {"two clicks", {{kLeftDown}, {kLeftUp}, {kRightDown}, {kRightUp}, {"x", 2}},
       {keycode::kEnter, keycode::kEscape, 'x'}, false},
      {"two clicks typed at once", {{std::string(kLeftDown) + kLeftUp + kRightDown + kRightUp}, {"x", 2}},
       {keycode::kEnter, keycode::kEscape, 'x'}, false},
      {"dragged", {{kLeftDown}, {kLeftDragged}, {kLeftUpThere}, {"x", 1}}, {keycode::kEnter, 'x'}, false},
      {"held while a key is typed", {{kLeftDown}, {"a"}, {kLeftUp, 1}, {"x", 2}}, {'a', keycode::kEnter, 'x'},
       false},
      {"a release alone", {{kLeftUp}, {"x"}}, {'x'}, false},
      {"pressed before a flush, released after", {{std::string(kLeftDown) + "a"}, {kLeftUp, 1}, {"x", 1}},
       {'a', 'x'}, true},
  };
  for (const auto& c : cases) EXPECT_EQ(ReadWhileTyping(c.typed, c.keys.size(), c.flush), c.keys) << c.what;
}

TEST_F(TerminalKeysTest, FlushDropsClicksNotYetActedOn) {
  pty_->Type(std::string(kLeftDown) + kLeftUp + kRightDown + kRightUp + "a");
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  ASSERT_TRUE(KeyWaiting());
  FlushKeys();
  EXPECT_EQ(ReadWhileTyping({{"c"}}, 1, false), std::vector<int>{'c'});
}

// The pointer is absolute: its moves make no key, whether the terminal reports them
// or not, and the key wait never asks for them (mode 1003).
TEST_F(TerminalKeysTest, MovesMakeNoKeyAndAreNotAskedFor) {
  pty_->Take();
  const std::vector<Typed> moves = {{"\x1B[<35;60;13M"}, {"\x1B[<35;40;3M"}, {"\x1B[<35;10;13M"},
                                    {"\x1B[<35;40;20M"}, {"\x1B[<35;40;13M"}, {"x"}};
  EXPECT_EQ(ReadWhileTyping(moves, 1, false), std::vector<int>{'x'});
  EXPECT_EQ(pty_->Take().find("\x1B[?1003h"), std::string::npos);
}

}  // namespace
}  // namespace install
