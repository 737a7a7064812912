// The batch files the catalog program writes around the tape program, run with a
// stand-in TAPE.EXE that prints a fixed listing per volume.
#include <gtest/gtest.h>

#include "command_fixture.h"

namespace command {
namespace {

std::string Listing(int volume) {
  const std::string n = std::to_string(volume);
  return "Volume title: Backup " + n + "\r\n" + "FILE" + n + ".TXT     1,234,567  07-18-93   3:04p\r\n" + "README" +
         n + "           12  01-02-93  11:59a\r\n";
}

class TapeBatchTest : public CommandFixture {
 protected:
  void SetUp() override {
    CommandFixture::SetUp();
    // search PATTERN [/s] [/v=N] [/p] [/l=FILE]: two volumes.
    std::string script = "v=all\nfor a in \"$@\"; do case \"$a\" in /v=*) v=${a#/v=};; esac; done\n";
    script += "case $v in\n";
    script += "all) printf '" + Escaped(Listing(1) + Listing(2)) + "';;\n";
    script += "1) printf '" + Escaped(Listing(1)) + "';;\n";
    script += "2) printf '" + Escaped(Listing(2)) + "';;\n";
    script += "*) echo 'No such volume' >&2; exit 1;;\nesac";
    WriteProgram(drive_c_ / "TAPE.EXE", script);
    WriteProgram(drive_c_ / "kelbobl.COM", "echo before >> hooks.log");
    WriteProgram(drive_c_ / "KELBOUBL.COM", "echo after >> hooks.log");
  }

  static std::string Escaped(const std::string& text) {
    std::string out;
    for (const char c : text) out += c == '\r' ? "\\r" : c == '\n' ? "\\n" : std::string(1, c);
    return out;
  }

  static std::string PerVolumeLines(int volume) {
    const std::string v = std::to_string(volume);
    return "@ECHO OFF\r\nCLS\r\nECHO Getting information...\r\nkelbobl.COM\r\n"
           "TAPE.EXE search \\*.* /p /v=" + v + " /l=\"\" > TAPETMP.111\r\n"
           "COPY TAPEDIR.TXT+TAPETMP.111 TAPEDIR.TXT\r\nCLS\r\nkelboubl.COM\r\n";
  }
};

TEST_F(TapeBatchTest, FirstSearchAppendsTheWholeTape) {
  const std::string batch =
      "@ECHO OFF\r\nCLS\r\nECHO Waiting for Drive...\r\nkelbobl.COM\r\n"
      "TAPE.EXE search *.* /s /p >> TAPETMP.111\r\nCLS\r\nkelboubl.COM\r\n";
  WriteFile(drive_c_ / "TAPETMP.111", "left from before\r\n");
  WriteFile(drive_c_ / "TAPETMP.BAT", batch);
  EXPECT_EQ(RunCommandTail(shell_, "/CTAPETMP.BAT"), 0);
  EXPECT_EQ(ReadFile(drive_c_ / "TAPETMP.111"), "left from before\r\n" + Listing(1) + Listing(2));
  EXPECT_EQ(Console(), "\x1b[2J\x1b[HWaiting for Drive...\r\n\x1b[2J\x1b[H");
  EXPECT_EQ(ReadFile(drive_c_ / "hooks.log"), "before\nafter\n");
}

TEST_F(TapeBatchTest, PerVolumeListingsAreConcatenated) {
  WriteFile(drive_c_ / "TAPETMP.BAT", PerVolumeLines(1) + PerVolumeLines(2) + "@Echo Off\r\nDEL TAPETMP.111\r\n");
  EXPECT_EQ(RunCommandTail(shell_, "/CTAPETMP.BAT"), 0);
  EXPECT_EQ(ReadFile(drive_c_ / "TAPEDIR.TXT"), Listing(1) + Listing(2) + "\x1a");
  EXPECT_FALSE(fs::exists(drive_c_ / "TAPETMP.111"));
  const std::string clear = "\x1b[2J\x1b[H";
  const std::string one_volume = clear + "Getting information...\r\n" + "TAPETMP.111\r\n        1 file(s) copied\r\n" + clear;
  const std::string two_sources = clear + "Getting information...\r\n" +
                                  "TAPEDIR.TXT\r\nTAPETMP.111\r\n        1 file(s) copied\r\n" + clear;
  EXPECT_EQ(Console(), one_volume + two_sources);
}

TEST_F(TapeBatchTest, MissingTapeProgramLeavesAnEmptyListing) {
  fs::remove(drive_c_ / "TAPE.EXE");
  machine::dos::SetEnvironment("PATH", "");  // not even the companions' TAPE.EXE
  WriteFile(drive_c_ / "TAPETMP.BAT", "@ECHO OFF\r\nTAPE.EXE search *.* /s /p >> TAPETMP.111\r\n");
  RunCommandTail(shell_, "/CTAPETMP.BAT");
  EXPECT_EQ(ReadFile(drive_c_ / "TAPETMP.111"), "");
  EXPECT_EQ(Console(), "Bad command or file name\r\n");
}

TEST_F(TapeBatchTest, FailingVolumeExitCodeIsPassedOn) {
  WriteFile(drive_c_ / "TAPETMP.BAT", "@ECHO OFF\r\nTAPE.EXE search \\*.* /p /v=9 /l=\"\" > TAPETMP.111\r\n");
  EXPECT_EQ(RunCommandTail(shell_, "/CTAPETMP.BAT"), 1);
  EXPECT_EQ(ReadFile(drive_c_ / "TAPETMP.111"), "");
}

TEST_F(TapeBatchTest, ExitCleanupBatch) {
  fs::create_directories(drive_c_ / "DATA");
  WriteFile(drive_c_ / "VAULTIX.111", "work");
  WriteFile(drive_c_ / "TAPETMP.BAT", "old");
  WriteFile(drive_c_ / "DATA" / "EXPORT.TXT", "export");
  WriteFile(drive_c_ / "DATA" / "EXPORT.DBF", "table");
  WriteFile(drive_c_ / "TAPEIT.BAT",
            "@ECHO OFF\r\nDEL VAULTIX.111\r\nDEL VAULTIX.TXT\r\nDEL TAPETMP.BAT\r\nDEL c:\\DATA\\*.TXT\r\n");
  auto expected = DriveC();
  expected.erase("VAULTIX.111");
  expected.erase("TAPETMP.BAT");
  expected.erase("DATA/EXPORT.TXT");
  RunCommandTail(shell_, "/CTAPEIT.BAT");
  EXPECT_EQ(Console(), "File not found\r\n");
  EXPECT_EQ(DriveC(), expected);
}

}  // namespace
}  // namespace command
