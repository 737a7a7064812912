// The installer's mouse in a real terminal (tmux at 80 x 25): SGR mouse reports
// typed into the pane as a terminal sends them, a hand's moves 30 ms apart. Moves
// alone do nothing; a click on an item of the question picks it.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/build_tree.h"
#include "tests/support/installation_walk.h"
#include "tests/support/scratch_directory.h"
#include "tests/support/tmux_session.h"

namespace {

namespace fs = std::filesystem;
using test_support::ShellQuote;
using test_support::TmuxSession;

const fs::path kDiskette = test_support::BuildTree() / "diskette";

// One SGR report (mode 1006): code 35 a move with no button down, 0 the left
// button, 2 the right; a press ends in M, a release in m.
std::string Report(int code, int column, int row, char end = 'M') {
  return "\x1B[<" + std::to_string(code) + ";" + std::to_string(column) + ";" + std::to_string(row) + end;
}
std::string Move(int column, int row) { return Report(35, column, row); }
std::vector<std::string> LeftClick(int column, int row) {
  return {Report(0, column, row), Report(0, column, row, 'm')};
}

// The bytes typed into the pane as they are, one report at a time.
void TypeReports(TmuxSession& session, const std::vector<std::string>& reports) {
  for (const std::string& report : reports) {
    std::string hex = "-H";
    for (unsigned char c : report) {
      char byte[4];
      std::snprintf(byte, sizeof byte, " %02x", c);
      hex += byte;
    }
    session.SendKeys(hex);
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
  }
}

// A hand's way over the screen: the field, the corners, the start box, and the
// question's two items.
std::vector<std::string> Wander() {
  return {Move(40, 13), Move(60, 20), Move(1, 1),   Move(80, 25), Move(37, 3), Move(10, 13),
          Move(40, 3),  Move(56, 17), Move(56, 18), Move(56, 17), Move(40, 13)};
}

std::vector<std::string> Then(std::vector<std::string> reports, const std::vector<std::string>& more) {
  reports.insert(reports.end(), more.begin(), more.end());
  return reports;
}

bool Shows(TmuxSession& session, const std::string& text) { return session.Screen().find(text) != std::string::npos; }

enum class Outcome {
  kStillAtTheField,  // nothing done: the field waits, drive C: is empty; Esc then aborts
  kIntoTheRoot,      // the product installed into the root of C:
};

// The reports at the target field, or at "Install in root directory?" (C:\ typed
// in place of C:\TAPE; "No " at columns 55-57 of row 17, "Yes" below it).
TEST(InstallMouse, MovesAloneDoNothingAndAClickPicksTheItemUnderIt) {
  ASSERT_TRUE(fs::exists(kDiskette / "INSTALL.EXE"));
  const struct {
    const char* what;
    bool at_root_question;
    std::vector<std::string> reports;
    Outcome outcome;
  } rows[] = {
      {"moves alone at the field, and a release whose press never came", false,
       Then(Wander(), {Report(0, 40, 13, 'm')}), Outcome::kStillAtTheField},
      {"click on No after moves over Yes", true, Then(Wander(), Then({Move(56, 18)}, LeftClick(56, 17))),
       Outcome::kStillAtTheField},
      {"click on Yes after moves over No", true, Then(Wander(), LeftClick(56, 18)), Outcome::kIntoTheRoot},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    test_support::ScratchDirectory disk_c;
    TmuxSession session(kDiskette.string(), "env DOS_DRIVE_A=" + ShellQuote(kDiskette.string()) +
                                                " DOS_DRIVE_C=" + ShellQuote(disk_c.path().string()) +
                                                " TERM=xterm-256color ./INSTALL.EXE");
    ASSERT_TRUE(session.WaitFor("IMPORTANT !!")) << session.Screen();
    if (row.at_root_question) {
      session.SendKeys("F5");
      session.Type("C:\\");
      session.SendKeys("Enter");
      ASSERT_TRUE(session.WaitFor("Install in root directory?")) << session.Screen();
    }
    const std::string before = session.Screen();
    TypeReports(session, row.reports);
    if (row.outcome == Outcome::kIntoTheRoot) {
      ASSERT_TRUE(session.WaitFor("Change To Application Directory?", 20000)) << session.Screen();
      EXPECT_TRUE(fs::exists(disk_c.path() / "VAULTIX.EXE"));
      EXPECT_FALSE(fs::exists(disk_c.path() / "TAPE"));
      EXPECT_TRUE(test_support::FinishInstallation(session));
      continue;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    if (row.at_root_question) {
      EXPECT_FALSE(Shows(session, "Install in root directory?")) << session.Screen();
    } else {
      EXPECT_EQ(session.Screen(), before);
    }
    EXPECT_TRUE(fs::is_empty(disk_c.path()));
    session.SendKeys("Escape");
    EXPECT_TRUE(session.WaitFor("Installation Aborted by Operator")) << session.Screen();
    EXPECT_TRUE(fs::is_empty(disk_c.path()));
  }
}

}  // namespace
