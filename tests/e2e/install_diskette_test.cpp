// The installer from the product's diskette in a real terminal (tmux at 80 x 25):
// a whole installation into C:\TAPE and the installed catalog program's first
// screen, and a split file whose second part comes on a second diskette.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/support/build_tree.h"
#include "tests/support/installation_walk.h"
#include "tests/support/scratch_directory.h"
#include "tests/support/tmux_session.h"

namespace {

namespace fs = std::filesystem;
using test_support::ShellQuote;
using test_support::TmuxSession;

const fs::path kDiskette = test_support::BuildTree() / "diskette";

std::string Contents(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The installer from drive A: (the directory given), drive C: the scratch disk.
std::string InstallerCommand(const fs::path& diskette, const fs::path& disk_c, const std::string& program) {
  return "env DOS_DRIVE_A=" + ShellQuote(diskette.string()) + " DOS_DRIVE_C=" + ShellQuote(disk_c.string()) +
         " TERM=xterm-256color ./" + program;
}

TEST(InstallDiskette, TheProductInstallsIntoTapeAndTheCatalogProgramStartsThere) {
  ASSERT_TRUE(fs::exists(kDiskette / "INSTALL.EXE"));
  test_support::ScratchDirectory disk_c;
  {
    TmuxSession session(kDiskette.string(), InstallerCommand(kDiskette, disk_c.path(), "INSTALL.EXE"));
    ASSERT_TRUE(session.WaitFor("IMPORTANT !!")) << session.Screen();
    session.SendKeys("Enter");
    ASSERT_TRUE(session.WaitFor("Change To Application Directory?", 20000)) << session.Screen();
    EXPECT_EQ(session.Screen().find("CONFIG.SYS"), std::string::npos);
    EXPECT_EQ(session.Screen().find("AUTOEXEC.BAT"), std::string::npos);
    ASSERT_TRUE(test_support::FinishInstallation(session));
  }
  const fs::path tape = disk_c.path() / "TAPE";
  for (const char* name : {"VAULTIX.EXE", "KELBOBL.COM", "KELBOUBL.COM", "USERDOC.TXT", "README.1ST", "VAULTIX.CFG"})
    EXPECT_EQ(Contents(tape / name), Contents(kDiskette / name)) << name;
  EXPECT_EQ(Contents(tape / "DATA" / "DATA"), Contents(kDiskette / "DATA"));
  EXPECT_EQ(Contents(tape / "VAULTIX.CFG"), "C:\\TAPE\r\n");
  EXPECT_FALSE(fs::exists(disk_c.path() / "CONFIG.SYS"));
  EXPECT_FALSE(fs::exists(disk_c.path() / "AUTOEXEC.BAT"));

  // A DOS program copied by the command interpreter must stay a program.
  EXPECT_EQ(access((tape / "VAULTIX.EXE").c_str(), X_OK), 0) << "the installed VAULTIX.EXE cannot be run";
  chmod((tape / "VAULTIX.EXE").c_str(), 0755);
  TmuxSession catalog(tape.string(), "env -u COMSPEC DOS_DRIVE_C=" + ShellQuote(disk_c.path().string()) +
                                         " TERM=xterm-256color ./VAULTIX.EXE");
  EXPECT_TRUE(catalog.WaitFor("Main Menu")) << catalog.Screen();
  EXPECT_NE(catalog.Screen().find("Log New Files"), std::string::npos);
}

// The installer with entry 1 a part list and no other entries.
void WritePatchedInstaller(const fs::path& copy) {
  std::string image = Contents(kDiskette / "INSTALL.EXE");
  const std::size_t block = image.find(std::string("\x08") + "INSTBOS1");
  ASSERT_NE(block, std::string::npos);
  for (int n = 1; n <= 50; ++n) {
    const std::size_t entry = block + 90 + static_cast<std::size_t>(n - 1) * 96;
    image[entry] = 0;       // FileName
    image[entry + 13] = 0;  // SubDir
    image[entry + 54] = 0;  // EntryText
    image[entry + 95] = 'C';
  }
  const std::string name = "PARTS.SI";
  image[block + 90] = static_cast<char>(name.size());
  image.replace(block + 91, name.size(), name);
  std::ofstream(copy, std::ios::binary) << image;
  chmod(copy.c_str(), 0755);
}

TEST(InstallDiskette, ASplitFileComesFromTwoDiskettes) {
  test_support::ScratchDirectory drive_a;
  test_support::ScratchDirectory disk_c;
  WritePatchedInstaller(drive_a.path() / "INSTALL");
  const std::string first(100000, 'x');
  std::ofstream(drive_a.path() / "PARTS.SI", std::ios::binary)
      << "Orvanne Software PARTSPAN Utility V1.00\r\nWHOLE.DAT\r\n0\r\n2\r\nPART.1\r\nPART.2\r\n";
  std::ofstream(drive_a.path() / "PART.1", std::ios::binary) << first;

  TmuxSession session(drive_a.path().string(), InstallerCommand(drive_a.path(), disk_c.path(), "INSTALL"));
  ASSERT_TRUE(session.WaitFor("IMPORTANT !!")) << session.Screen();
  session.SendKeys("Enter");
  ASSERT_TRUE(session.WaitFor("Insert disk containing A:\\PART.2  (Disk:2)", 20000)) << session.Screen();
  // The second diskette: the first one's files go, the second part comes.
  fs::remove(drive_a.path() / "PARTS.SI");
  fs::remove(drive_a.path() / "PART.1");
  // Put in whole, as a diskette is: the installer looks for the part while we write.
  std::ofstream(drive_a.path() / "PART.NEW", std::ios::binary) << "second";
  fs::rename(drive_a.path() / "PART.NEW", drive_a.path() / "PART.2");
  ASSERT_TRUE(session.WaitFor("Change To Application Directory?", 20000)) << session.Screen();
  ASSERT_TRUE(test_support::FinishInstallation(session));
  EXPECT_EQ(Contents(disk_c.path() / "TAPE" / "WHOLE.DAT"), first + "second");
  EXPECT_FALSE(fs::exists(disk_c.path() / "TAPE" / "PART.1"));
  EXPECT_FALSE(fs::exists(disk_c.path() / "TAPE" / "PARTS.SI"));
}

}  // namespace
