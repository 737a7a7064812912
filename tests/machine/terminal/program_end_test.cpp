// EndProgram, RuntimeError and fatal signals in a forked child on a pseudo-terminal.
#include <fcntl.h>
#include <pty.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <functional>
#include <regex>
#include <string>

#include "machine/console/session.h"
#include "machine/terminal/terminal.h"
#include "machine/console/video.h"
#include "pty_capture.h"

namespace machine {
namespace {

struct ChildRun {
  int status = 0;
  std::string output;  // everything the child's terminal received
  termios modes_after{};
};

void WriteText(int column, int row, std::string_view text) {
  for (char c : text) WriteCell(column++, row, {static_cast<uint8_t>(c), 0x1E});
}

// Runs body in a child whose terminal (and standard error) is a fresh pty.
ChildRun RunOnPty(const std::function<void()>& body) {
  int master = -1, slave = -1;
  winsize size{25, 80, 0, 0};
  openpty(&master, &slave, nullptr, nullptr, &size);
  const pid_t child = fork();
  if (child == 0) {
    close(master);
    dup2(slave, STDERR_FILENO);
    StartTerminalOn(slave, slave, "xterm-256color");
    body();
    _exit(99);
  }
  close(slave);
  ChildRun run;
  char buffer[4096];
  for (ssize_t got; (got = read(master, buffer, sizeof buffer)) > 0;) run.output.append(buffer, static_cast<std::size_t>(got));
  waitpid(child, &run.status, 0);
  tcgetattr(master, &run.modes_after);
  close(master);
  return run;
}

std::string AfterLeavingTheScreen(const std::string& output) {
  const std::size_t left = output.rfind("\x1B[?1049l");
  return left == std::string::npos ? "" : testing_pty::StripSequences(output.substr(left));
}

TEST(ProgramEnd, TheLastScreenStaysAsTextAndTheExitCodeIsKept) {
  const ChildRun run = RunOnPty([] {
    WriteText(3, 2, "Goodbye");
    WriteText(1, 3, "\x01 ok  ");
    SetCursorPosition(1, 5);
    Refresh();
    std::fputs("diagnostic while the screen is up\n", stderr);
    EndProgram(3);
  });
  ASSERT_TRUE(WIFEXITED(run.status));
  EXPECT_EQ(WEXITSTATUS(run.status), 3);
  EXPECT_EQ(AfterLeavingTheScreen(run.output),
            "\r\n  Goodbye\r\n☺ ok\r\n\r\n\r\ndiagnostic while the screen is up\r\n");
  EXPECT_EQ(run.output.find("diagnostic"), run.output.rfind("diagnostic"));
  EXPECT_TRUE(run.modes_after.c_lflag & ICANON);
  EXPECT_TRUE(run.modes_after.c_lflag & ECHO);
}

TEST(ProgramEnd, ARuntimeErrorFollowsTheScreenAndBecomesTheExitCode) {
  const ChildRun run = RunOnPty([] {
    WriteText(1, 1, "Copying");
    SetCursorShape(CursorShape::kHidden);
    RuntimeError(101);
  });
  ASSERT_TRUE(WIFEXITED(run.status));
  EXPECT_EQ(WEXITSTATUS(run.status), 101);
  EXPECT_TRUE(std::regex_match(AfterLeavingTheScreen(run.output),
                               std::regex("Copying\r\nRuntime error 101 at [0-9A-F]{4}:[0-9A-F]{4}\\.\r\n")))
      << AfterLeavingTheScreen(run.output);
}

TEST(ProgramEnd, AFatalSignalRestoresTheTerminalFirst) {
  const ChildRun run = RunOnPty([] {
    WriteText(1, 1, "Working");
    Refresh();
    std::fputs("kept aside\n", stderr);
    raise(SIGTERM);
  });
  ASSERT_TRUE(WIFSIGNALED(run.status));
  EXPECT_EQ(WTERMSIG(run.status), SIGTERM);
  const std::string after = AfterLeavingTheScreen(run.output);
  EXPECT_EQ(after, "kept aside\r\n");
  EXPECT_NE(run.output.find("\x1B[?1000l"), std::string::npos);
  EXPECT_TRUE(run.modes_after.c_lflag & ECHO);
}

TEST(ProgramEnd, WithoutATerminalOneLineOnStandardErrorAndExitCodeOne) {
  int out_pipe[2], err_pipe[2];
  ASSERT_EQ(pipe(out_pipe), 0);
  ASSERT_EQ(pipe(err_pipe), 0);
  const pid_t child = fork();
  if (child == 0) {
    const int null_input = open("/dev/null", O_RDONLY);
    dup2(null_input, STDIN_FILENO);
    dup2(out_pipe[1], STDOUT_FILENO);
    dup2(err_pipe[1], STDERR_FILENO);
    StartTerminal();
    _exit(99);
  }
  close(out_pipe[1]);
  close(err_pipe[1]);
  const auto read_all = [](int fd) {
    std::string text;
    char buffer[512];
    for (ssize_t got; (got = read(fd, buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(got));
    close(fd);
    return text;
  };
  const std::string out = read_all(out_pipe[0]);
  const std::string err = read_all(err_pipe[0]);
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_EQ(out, "");
  EXPECT_NE(err.find("terminal"), std::string::npos);
  EXPECT_EQ(err.find('\n'), err.size() - 1);
}

}  // namespace
}  // namespace machine
