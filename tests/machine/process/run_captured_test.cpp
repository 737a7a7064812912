#include <gtest/gtest.h>

#include <chrono>

#include "child_fixture.h"
#include "machine/process/child.h"

namespace machine {
namespace {

using RunCapturedTest = ChildTest;

struct Captured {
  ChildOutcome outcome;
  std::string output;
  int deliveries = 0;
};

Captured RunWithAnswer(const std::vector<std::string>& arguments, const std::string& answer) {
  Captured captured;
  CapturedConsole console;
  console.answer = answer;
  console.on_output = [&](std::string_view text) {
    captured.output += text;
    ++captured.deliveries;
  };
  captured.outcome = RunChildCaptured(DosTestChild(), arguments, console);
  return captured;
}

TEST_F(RunCapturedTest, EveryQuestionIsAnsweredWithoutEcho) {
  auto start = std::chrono::steady_clock::now();
  Captured captured = RunWithAnswer({"ask", "3"}, "Y");
  EXPECT_EQ(captured.outcome.exit_code, 0);
  EXPECT_EQ(captured.output,
            "Overwrite FILE.1 (Y/N)? got Y\r\n"
            "Overwrite FILE.2 (Y/N)? got Y\r\n"
            "Overwrite FILE.3 (Y/N)? got Y\r\n");
  // Reads on the terminal are seen at once; no quiet period is waited for.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1500));
}

TEST_F(RunCapturedTest, TheCallerChoosesTheAnswer) {
  Captured captured = RunWithAnswer({"ask", "2"}, "N");
  EXPECT_EQ(captured.outcome.exit_code, 2);
  EXPECT_EQ(captured.output.find("got Y"), std::string::npos) << captured.output;
}

TEST_F(RunCapturedTest, AKeyReadInRawModeGetsTheAnswerAlone) {
  Captured captured = RunWithAnswer({"askchar"}, "Y");
  EXPECT_EQ(captured.outcome.exit_code, 0);
  EXPECT_EQ(captured.output, "Continue (Y/N)? got 59\r\n");
}

// The child polls its terminal before it reads: answered after the quiet period.
TEST_F(RunCapturedTest, AChildWaitingInPollIsAnsweredAfterAQuietPeriod) {
  Captured captured = RunWithAnswer({"keys"}, "Y");
  EXPECT_EQ(captured.outcome.exit_code, 2);
  EXPECT_EQ(captured.output, "59 0a \r\n");
}

TEST_F(RunCapturedTest, OutputComesAsItIsWrittenAndTheExitCodeIsKept) {
  Captured captured = RunWithAnswer({"exit", "3"}, "Y");
  EXPECT_EQ(captured.outcome.exit_code, 3);
  EXPECT_EQ(captured.output, "");
  EXPECT_EQ(captured.deliveries, 0);
}

TEST_F(RunCapturedTest, AProgramThatCannotStartGivesTheDosError) {
  Captured captured;
  CapturedConsole console;
  console.on_output = [&](std::string_view text) { captured.output += text; };
  ChildOutcome outcome = RunChildCaptured(DosTestChild() + ".MISSING", {}, console);
  EXPECT_EQ(outcome.start_error, dos::Error::FileNotFound);
  EXPECT_EQ(captured.output, "");
}

}  // namespace
}  // namespace machine
