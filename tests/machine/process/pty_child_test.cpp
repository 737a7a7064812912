#include "machine/process/pty_child.h"

#include <gtest/gtest.h>

#include <poll.h>

#include <chrono>
#include <fstream>
#include <string>

#include "child_fixture.h"

namespace machine {
namespace {

// Absent, or a zombie waiting for whoever inherited it.
bool Gone(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(stat, line)) return true;
  size_t end_of_name = line.rfind(')');
  return end_of_name != std::string::npos && line.substr(end_of_name + 2, 1) == "Z";
}

std::string ReadUntil(PtyChild& child, const std::string& end) {
  std::string output;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (output.find(end) == std::string::npos && std::chrono::steady_clock::now() < deadline) {
    pollfd readable{child.master(), POLLIN, 0};
    poll(&readable, 1, 50);
    output += child.ReadAvailable();
  }
  return output;
}

TEST(PtyChildTest, EndingTheSessionEndsWhatTheChildStarted) {
  pid_t grandchild = 0;
  {
    PtyChild child;
    ChildLaunch launch;
    launch.host_program = kTestChild;
    launch.arguments = {"family"};
    launch.window = winsize{25, 80, 0, 0};
    ASSERT_EQ(child.Start(launch), dos::Error::None);
    std::string output = ReadUntil(child, "\n");
    ASSERT_EQ(std::sscanf(output.c_str(), "family %d", &grandchild), 1) << output;
    child.EndSession();
    EXPECT_TRUE(child.Ended());
  }
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!Gone(grandchild) && std::chrono::steady_clock::now() < deadline) {
    poll(nullptr, 0, 20);
  }
  EXPECT_TRUE(Gone(grandchild));
}

TEST(PtyChildTest, TheWindowSizeIsPassedOnAndChanged) {
  PtyChild child;
  ChildLaunch launch;
  launch.host_program = "/bin/sh";
  launch.arguments = {"-c", "stty size; read line; stty size"};
  launch.window = winsize{25, 80, 0, 0};
  ASSERT_EQ(child.Start(launch), dos::Error::None);
  EXPECT_NE(ReadUntil(child, "25 80").find("25 80"), std::string::npos);
  child.SetWindowSize(winsize{40, 132, 0, 0});
  child.Type("\r");
  EXPECT_NE(ReadUntil(child, "40 132").find("40 132"), std::string::npos);
}

}  // namespace
}  // namespace machine
