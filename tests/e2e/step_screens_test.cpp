// What each program shows around its steps, in a real terminal (tmux at 80 x 25):
// the installer's box when a split file's part list never came, its copy error for
// a long directory, its status window while a slow command interpreter copies and
// deletes; the catalog program's row 24 around the DBF converter.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/catalog/catalog_fixture.h"
#include "tests/support/build_tree.h"
#include "tests/support/installation_walk.h"
#include "tests/support/scratch_directory.h"
#include "tests/support/tmux_session.h"

namespace {

namespace fs = std::filesystem;
using test_support::ShellQuote;
using test_support::TmuxSession;

std::string Contents(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteProgram(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
  chmod(path.c_str(), 0755);
}

// A command interpreter that notes each command in the log and takes its time
// before the real one carries it out, as one reading a slow diskette does.
void WriteSlowInterpreter(const fs::path& path, const fs::path& log) {
  WriteProgram(path, "#!/bin/sh\nprintf '%s\\n' \"$*\" >> " + ShellQuote(log.string()) +
                         "\nsleep 1.5\nexec " +
                         ShellQuote((test_support::BuildTree() / "dos" / "COMMAND.COM").string()) + " \"$@\"\n");
}

// Waits until the log holds a line that contains the text.
bool WaitForLogLine(const fs::path& log, const std::string& text, int timeout_ms = 20000) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  while (std::chrono::steady_clock::now() < deadline) {
    if (Contents(log).find(text) != std::string::npos) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

std::string RowOf(const std::string& screen, int row) {
  std::istringstream lines(screen);
  std::string line;
  for (int k = 1; k <= row && std::getline(lines, line); ++k) {
  }
  return line;
}

// One step of a case: wait for a command of the slow interpreter to start (when
// named), then for a text on the screen, then send keys (when given). A text
// awaited after a command starts must show within a second, well before the
// command is carried out.
struct Step {
  std::string started;
  std::string shown;
  std::string keys;
};

bool RunSteps(TmuxSession& session, const fs::path& log, const std::vector<Step>& steps, const std::string& what) {
  for (const Step& step : steps) {
    if (!step.started.empty() && !WaitForLogLine(log, step.started)) {
      ADD_FAILURE() << what << ": no command \"" << step.started << "\" started\n" << Contents(log);
      return false;
    }
    if (!session.WaitFor(step.shown, step.started.empty() ? 20000 : 1000)) {
      ADD_FAILURE() << what << ": \"" << step.shown << "\" not shown\n" << session.Screen();
      return false;
    }
    if (!step.keys.empty()) session.SendKeys(step.keys);
  }
  return true;
}

// The installer's file list, one entry a name with its directory below the target.
struct InstallEntry {
  std::string name;
  std::string sub_dir;
  char kind = 'C';
};

// The product's installer with another default target and file list.
void WritePatchedInstaller(const fs::path& copy, const std::string& target, const std::vector<InstallEntry>& entries) {
  std::string image = Contents(test_support::BuildTree() / "diskette" / "INSTALL.EXE");
  const std::size_t block = image.find(std::string("\x08") + "INSTBOS1");
  ASSERT_NE(block, std::string::npos);
  auto put = [&](std::size_t at, const std::string& text) {
    image[at] = static_cast<char>(text.size());
    image.replace(at + 1, text.size(), text);
  };
  put(block + 49, target);
  for (std::size_t n = 0; n < 50; ++n) {
    const std::size_t entry = block + 90 + n * 96;
    const InstallEntry wanted = n < entries.size() ? entries[n] : InstallEntry{};
    put(entry, wanted.name);
    put(entry + 13, wanted.sub_dir);
    image[entry + 54] = 0;
    image[entry + 95] = wanted.kind;
  }
  WriteProgram(copy, image);
}

TEST(StepScreens, TheInstallerShowsEachStepAsItComes) {
  const std::string long_target = "C:\\PROGRAMS\\CATALOGS\\TAPES\\WEEKLY\\BACKUP";  // 40, the most
  const std::string long_sub_dir = "SECOND\\THIRD\\FOURTH\\FIFTH";
  const struct {
    std::string what;
    std::string target;
    std::vector<InstallEntry> entries;
    std::vector<std::string> diskette;  // files on drive A
    std::string blocked;                // a directory on C: where the copy must go
    bool slow_interpreter;
    std::vector<Step> steps;
    std::string row_20;  // how row 20 starts at the end; empty: not looked at
  } cases[] = {
      {"Esc at the swap of a split file",
       "C:\\TAPE",
       {{"ONE.TXT"}, {"PARTS.SI"}},
       {"ONE.TXT"},
       "",
       false,
       {{"", "IMPORTANT !!", "Enter"},
        {"", "Remove Disk 1 from Drive A", "Escape"},
        {"", "File not found : PARTS.SI", "Enter"}},
       ""},
      {"a copy error for a long directory",
       long_target,
       {{"FILE.TXT", long_sub_dir}},
       {"FILE.TXT"},
       "PROGRAMS/CATALOGS/TAPES/WEEKLY/BACKUP/SECOND/THIRD/FOURTH/FIFTH/FILE.TXT",
       false,
       {{"", "IMPORTANT !!", "Enter"},
        {"", "Directory of this name already exists. Continue?", "Enter"},
        {"", "Error - Cannot copy FILE.TXT to C:\\PROGRAMS\\CATALOGS\\...\\THIRD\\FOURTH\\FIFTH", ""}},
       // The box from column 1, the message whole.
       "\xE2\x94\x82" "Error - Cannot copy FILE.TXT to C:\\PROGRAMS"},
      {"a slow command interpreter",
       "C:\\TAPE",
       {{"ONE.TXT"}, {"UNPACK.EXE", "", 'S'}},
       {"ONE.TXT", "UNPACK.EXE"},
       "",
       true,
       {{"", "IMPORTANT !!", "Enter"},
        {"copy A:\\ONE.TXT", "Loading ONE.TXT from drive A", ""},
        {"copy A:\\UNPACK.EXE", "Loading UNPACK.EXE from drive A", ""},
        {"Del UNPACK.EXE", "Erasing Archive File UNPACK.EXE", ""},
        {"", "Change To Application Directory?", ""}},
       ""},
  };
  for (const auto& c : cases) {
    test_support::ScratchDirectory drive_a;
    test_support::ScratchDirectory disk_c;
    WritePatchedInstaller(drive_a.path() / "INSTALL", c.target, c.entries);
    for (const std::string& name : c.diskette) WriteProgram(drive_a.path() / name, "#!/bin/sh\nexit 0\n");
    if (!c.blocked.empty()) fs::create_directories(disk_c.path() / c.blocked);
    const fs::path log = disk_c.path() / "commands.log";
    std::string comspec;
    if (c.slow_interpreter) {
      WriteSlowInterpreter(disk_c.path() / "SLOW.COM", log);
      comspec = " COMSPEC=" + ShellQuote((disk_c.path() / "SLOW.COM").string());
    }
    TmuxSession session(drive_a.path().string(), "env DOS_DRIVE_A=" + ShellQuote(drive_a.path().string()) +
                                                     " DOS_DRIVE_C=" + ShellQuote(disk_c.path().string()) +
                                                     comspec + " TERM=xterm-256color ./INSTALL");
    if (!RunSteps(session, log, c.steps, c.what)) continue;
    if (!c.row_20.empty()) EXPECT_TRUE(RowOf(session.Screen(), 20).starts_with(c.row_20)) << session.Screen();
    if (c.slow_interpreter) {
      EXPECT_TRUE(test_support::FinishInstallation(session)) << c.what;
      EXPECT_TRUE(fs::exists(disk_c.path() / "TAPE" / "ONE.TXT")) << c.what;
      EXPECT_FALSE(fs::exists(disk_c.path() / "TAPE" / "UNPACK.EXE")) << c.what;
    }
  }
}

TEST(StepScreens, TheCatalogProgramsRowTwentyFourAroundTheConverter) {
  const std::string kNotice = "Creating List for DBF file...";
  const std::string kFailed = "Error - DBF file not created!";
  const struct {
    std::string what;
    std::string converter;  // a stand-in DBFCONV.EXE in the CMS directory; empty: the real one
    bool slow_interpreter;
    std::vector<Step> steps;
    bool table_made;
  } cases[] = {
      {"a converter that exits 1", "#!/bin/sh\nexit 1\n", false, {{"", kFailed, ""}}, false},
      {"a slow command interpreter", "", true, {{"DBFCONV.EXE", kNotice, ""}}, true},
  };
  for (const auto& c : cases) {
    test_support::ScratchDirectory directory;
    const fs::path cms = directory.path() / "cms";
    fs::create_directories(cms / "DATA");
    std::ofstream(directory.path() / "VAULTIX.CFG", std::ios::binary) << cms.string() << "\r\n";
    std::ofstream(cms / "DATA" / "TAPES.DTA", std::ios::binary)
        << catalog::fixture::Record("AUTOEXEC.BAT", 1234, "Start-up file", 0);
    std::ofstream(cms / "DATA" / "TAPES.IND", std::ios::binary) << catalog::fixture::Title("Monday");
    if (!c.converter.empty()) WriteProgram(cms / "DBFCONV.EXE", c.converter);
    const fs::path log = directory.path() / "commands.log";
    std::string comspec = "env -u COMSPEC";
    if (c.slow_interpreter) {
      WriteSlowInterpreter(directory.path() / "SLOW.COM", log);
      comspec = "env COMSPEC=" + ShellQuote((directory.path() / "SLOW.COM").string());
    }
    TmuxSession session(directory.path().string(),
                        comspec + " TERM=xterm-256color " +
                            ShellQuote((test_support::BuildTree() / "bin" / "vaultix").string()));
    ASSERT_TRUE(session.WaitFor("Log New Files")) << session.Screen();
    session.Type("4");
    ASSERT_TRUE(session.WaitFor("Create DBF file")) << session.Screen();
    session.Type("5");
    ASSERT_TRUE(session.WaitFor("TAPES.DTA")) << session.Screen();  // the file picker
    session.SendKeys("Enter");
    if (!RunSteps(session, log, c.steps, c.what)) continue;
    // The row holds the notice or the message alone on the frame's blanks.
    std::string row = RowOf(session.Screen(), 24);
    const std::string shown = c.table_made ? kNotice : kFailed;
    ASSERT_NE(row.find(shown), std::string::npos) << c.what << "\n" << row;
    row.erase(row.find(shown), shown.size());
    std::erase(row, ' ');
    EXPECT_EQ(row, "\xE2\x95\x91Version2.1\xE2\x95\x91") << c.what << "\n" << session.Screen();
    if (c.table_made) {
      for (int wait = 0; wait < 400 && !fs::exists(cms / "DATA" / "TAPES.DBF"); ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
      EXPECT_TRUE(fs::exists(cms / "DATA" / "TAPES.DBF")) << c.what << "\n" << session.Screen();
    } else {
      session.SendKeys("Enter");
    }
    ASSERT_TRUE(session.WaitFor("1    Log New Files")) << session.Screen();
    session.Type("7");
    EXPECT_TRUE(session.WaitFor("[exit 0]", 20000)) << c.what << "\n" << session.Screen();
  }
}

}  // namespace
