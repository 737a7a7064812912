#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>

#include "child_fixture.h"
#include "machine/console/headless.h"
#include "machine/console/key_codes.h"
#include "machine/console/keyboard.h"
#include "machine/console/video.h"
#include "machine/process/child.h"

namespace machine {
namespace {

using RunChildTest = ChildTest;

TEST_F(RunChildTest, ReturnsTheExitCode) {
  for (int code : {0, 1, 7, 255}) {
    ChildOutcome outcome = RunChild(DosTestChild(), {"exit", std::to_string(code)});
    EXPECT_EQ(outcome.start_error, dos::Error::None);
    EXPECT_EQ(outcome.exit_code, code);
    EXPECT_FALSE(outcome.interrupted);
    EXPECT_FALSE(outcome.ended_by_signal);
  }
}

TEST_F(RunChildTest, AProgramThatCannotStartGivesTheDosError) {
  struct Case {
    std::string program;
    dos::Error error;
  };
  std::string directory = std::filesystem::temp_directory_path().string();
  const Case cases[] = {
      {"/no/such/directory/PROGRAM.EXE", dos::Error::PathNotFound},
      {dos::DosPathOf(std::filesystem::path(kTestChild).parent_path().string()).value + "\\NOSUCH.EXE",
       dos::Error::FileNotFound},
      {directory, dos::Error::AccessDenied},
  };
  for (const Case& c : cases) {
    ChildOutcome outcome = RunChild(c.program, {});
    EXPECT_EQ(outcome.start_error, c.error) << c.program;
  }
}

TEST_F(RunChildTest, AChildEndedBySignalIsReportedSo) {
  Video().cells[0] = {'P', 0x1E};
  VideoMemory before = Video();
  ChildOutcome outcome = RunChild(DosTestChild(), {"signal"});
  EXPECT_TRUE(outcome.ended_by_signal);
  EXPECT_EQ(outcome.exit_code, 128 + 15);
  EXPECT_EQ(Video(), before);
}

TEST_F(RunChildTest, StartsInTheDosCurrentDirectoryWithTheChildEnvironment) {
  std::filesystem::path directory = std::filesystem::temp_directory_path();
  ASSERT_EQ(dos::ChangeDirectory(directory.string()), dos::Error::None);
  ChildOutcome outcome = RunChild(DosTestChild(), {"where"});
  EXPECT_EQ(outcome.exit_code, 0);
  EXPECT_NE(LastChildOutput().find("cwd=" + std::filesystem::canonical(directory).string() + "\r\n"),
            std::string::npos)
      << LastChildOutput();
  EXPECT_NE(LastChildOutput().find("COMSPEC=/"), std::string::npos) << LastChildOutput();
}

// The child reads lines, so its terminal turns each typed CR into a newline.
TEST_F(RunChildTest, TheEnterQueuedInTheBiosBufferReachesTheChildOnce) {
  PokeBiosData(0x1A, 0x1E);
  PokeBiosData(0x1C, 0x20);
  PokeBiosData(0x1E, 13);
  PokeBiosData(0x1F, 0);
  ChildOutcome outcome = RunChild(DosTestChild(), {"keys"});
  EXPECT_EQ(outcome.exit_code, 1);
  EXPECT_NE(LastChildOutput().find("0a \r\n"), std::string::npos) << LastChildOutput();
  EXPECT_EQ(PeekBiosData(0x1A), PeekBiosData(0x1C));  // the buffer is empty afterwards
}

TEST_F(RunChildTest, BufferedKeysAreTypedAsTheTerminalWouldSendThem) {
  for (KeyWord key : {MakeKey(0x1E, 'a'), MakeKey(0, 0x82), key::kUp, key::kEnter}) {
    ASSERT_TRUE(StuffKey(key));
  }
  ChildOutcome outcome = RunChild(DosTestChild(), {"keys"});
  EXPECT_EQ(outcome.exit_code, 7);
  EXPECT_NE(LastChildOutput().find("61 c3 a9 1b 5b 41 0a \r\n"), std::string::npos)
      << LastChildOutput();
}

TEST_F(RunChildTest, TheHotKeyEndsAChildThatWaitsForEver) {
  headless::QueueKey(key::kAltH);
  auto start = std::chrono::steady_clock::now();
  ChildOutcome outcome = RunChild(DosTestChild(), {"wait"}, HotKey{shift::kAlt, 35});
  EXPECT_TRUE(outcome.interrupted);
  EXPECT_EQ(outcome.start_error, dos::Error::None);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  EXPECT_EQ(headless::PendingKeys(), 0u);
}

TEST_F(RunChildTest, OtherScriptedKeysStayForTheParent) {
  headless::QueueKeys({key::kEnter, key::kAltH});
  ChildOutcome outcome = RunChild(DosTestChild(), {"exit", "0"}, HotKey{shift::kAlt, 35});
  EXPECT_FALSE(outcome.interrupted);
  EXPECT_EQ(headless::PendingKeys(), 2u);
}

TEST_F(RunChildTest, WithoutAHotKeyAltHIsNotTaken) {
  headless::QueueKey(key::kAltH);
  ChildOutcome outcome = RunChild(DosTestChild(), {"exit", "4"});
  EXPECT_FALSE(outcome.interrupted);
  EXPECT_EQ(outcome.exit_code, 4);
  EXPECT_EQ(headless::PendingKeys(), 1u);
}

}  // namespace
}  // namespace machine
