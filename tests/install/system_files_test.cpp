// CONFIG.SYS and AUTOEXEC.BAT: the line rules, the rewrites with their backups, the
// offers, and files that cannot be written.
#include <gtest/gtest.h>

#include "install/driver.h"
#include "install/system_files.h"
#include "install_fixture.h"

namespace install {
namespace {

namespace key = machine::key;
namespace headless = machine::headless;
namespace fs = std::filesystem;

TEST(SettingRule, RaisesLowValuesAndKeepsHigherOnes) {
  const struct {
    const char* line;
    const char* value;
    const char* result;
    bool seen;
  } cases[] = {
      {"files = 10", "30", "FILES=30", true},
      {"FILES=40", "30", "FILES=40", true},
      {"FILES=300", "30", "FILES=300", true},
      {"FILES=x", "30", "FILES=30", true},
      {"files = 10", "1", "files = 10", false},  // 0 or 1: no requirement
      {"DEVICE=FILES.SYS", "30", "DEVICE=FILES.SYS", false},
  };
  for (const auto& c : cases) {
    SettingRule rule{"FILES=", c.value, std::string_view(c.value) > "1", false};
    EXPECT_EQ(ApplySettingRule(c.line, rule), c.result) << c.line;
    EXPECT_EQ(rule.seen, c.seen) << c.line;
  }
}

TEST(PathRule, AddsTheTargetOnce) {
  const struct {
    std::string line;
    std::string result;
    bool seen;
  } cases[] = {
      {"PATH C:\\DOS", "PATH C:\\DOS;C:\\TAPE", true},
      {"path c:\\dos;c:\\tape", "path c:\\dos;c:\\tape", true},
      {"Path=C:\\DOS;  ", "Path=C:\\DOS;C:\\TAPE", true},
      {"SET TEMP=C:\\TMP", "SET TEMP=C:\\TMP", false},
      {"PATH " + std::string(248, 'X'), "PATH " + std::string(248, 'X'), true},  // would pass 255
  };
  for (const auto& c : cases) {
    PathRule rule{"C:\\TAPE"};
    EXPECT_EQ(ApplyPathRule(c.line, rule), c.result) << c.line;
    EXPECT_EQ(rule.seen, c.seen) << c.line;
  }
}

class SystemFilesTest : public install::testing::InstallRun {
 protected:
  void SetUp() override {
    InstallRun::SetUp();
    StartRun();
    install::Run().target_path = "C:\\TAPE";
  }
  std::string File(const char* name) const { return Contents(target_->Host(name)); }
};

TEST_F(SystemFilesTest, ConfigSysKeepsItsLinesRaisesFilesAndAddsBuffers) {
  SetFieldText(kFilesValue, "   30");
  SetFieldText(kBuffersValue, "   20");
  SetLine(kConfigLines, 1, "DEVICE=\xA8" "D:\\TAPE\\TAPE.SYS");
  SetLine(kConfigLines, 3, "LASTDRIVE=Z");
  const std::string long_line(300, 'L');
  target_->MakeFile("CONFIG.SYS", "files = 10\r\n" + long_line + "\r\nSHELL=C:\\COMMAND.COM");
  target_->MakeFile("CONFIG.OLD", "an old backup");
  UpdateConfigSys();
  EXPECT_EQ(File("CONFIG.OLD"), "files = 10\r\n" + long_line + "\r\nSHELL=C:\\COMMAND.COM");
  EXPECT_EQ(File("CONFIG.SYS"), "FILES=30\r\n" + long_line +
                                    "\r\nSHELL=C:\\COMMAND.COM\r\nBUFFERS=20\r\n"
                                    "DEVICE=C:\\TAPE\\TAPE.SYS\r\n\r\nLASTDRIVE=Z\r\n");
}

TEST_F(SystemFilesTest, ANewConfigSysHoldsTheSettingsAndLines) {
  SetFieldText(kFilesValue, "   30");
  SetFieldText(kBuffersValue, "    0");
  SetLine(kConfigLines, 1, "STACKS=9,256");
  UpdateConfigSys();
  EXPECT_EQ(File("CONFIG.SYS"), "FILES=30\r\nSTACKS=9,256\r\n");
  EXPECT_FALSE(fs::exists(target_->Host("CONFIG.OLD")));
}

TEST_F(SystemFilesTest, AutoexecGetsThePathOrRemarks) {
  Config()[kAddTargetToPath] = 'Y';
  SetLine(kAutoexecLines, 1, "CD \xA8P00   ");
  target_->MakeFile("AUTOEXEC.BAT", "@ECHO OFF\r\nPATH C:\\DOS\r\n");
  UpdateAutoexecBat();
  EXPECT_EQ(File("AUTOEXEC.BAT"), "@ECHO OFF\r\nPATH C:\\DOS;C:\\TAPE\r\nCD C:\\TAPE\r\n");
  EXPECT_EQ(File("AUTOEXEC.OLD"), "@ECHO OFF\r\nPATH C:\\DOS\r\n");

  Config()[kRemOutAutoexec] = 'Y';
  target_->MakeFile("AUTOEXEC.BAT", "@ECHO OFF\r\nPATH C:\\DOS");  // no final line end
  UpdateAutoexecBat();
  EXPECT_EQ(File("AUTOEXEC.BAT"), "REM @ECHO OFF\r\nREM PATH C:\\DOS\r\nPath=C:\\TAPE\r\nCD C:\\TAPE\r\n");

  fs::remove(target_->Host("AUTOEXEC.BAT"));
  UpdateAutoexecBat();
  EXPECT_EQ(File("AUTOEXEC.BAT"), "Path=C:\\TAPE\r\nCD C:\\TAPE\r\n");
}

TEST_F(SystemFilesTest, APathLineTooLongStaysAndSaysSo) {
  Config()[kAddTargetToPath] = 'Y';
  const std::string path = "PATH " + std::string(250, 'D');
  target_->MakeFile("AUTOEXEC.BAT", path + "\r\n");
  headless::QueueKeys({});
  EXPECT_THROW(UpdateAutoexecBat(), headless::KeysExhausted);
  EXPECT_NE(headless::RowText(20).find("PATH line too long"), std::string::npos);
  EXPECT_EQ(File("AUTOEXEC.BAT"), path + "\r\n");
}

TEST_F(SystemFilesTest, FilesThatCannotBeWrittenGiveAnErrorBoxAndStayAsTheyWere) {
  // CONFIG.SYS is a directory: it cannot be read or made.
  target_->MakeDirectory("CONFIG.SYS");
  SetFieldText(kFilesValue, "   30");
  headless::QueueKeys({});
  EXPECT_THROW(UpdateConfigSys(), headless::KeysExhausted);
  EXPECT_NE(headless::RowText(20).find("Error - Cannot create CONFIG.SYS"), std::string::npos);
  // AUTOEXEC.BAT cannot become AUTOEXEC.OLD, which is a directory holding a file.
  target_->MakeFile("AUTOEXEC.BAT", "PATH C:\\DOS\r\n");
  target_->MakeFile("AUTOEXEC.OLD/KEEP");
  Config()[kAddTargetToPath] = 'Y';
  headless::QueueKeys({key::kEnter});
  UpdateAutoexecBat();
  EXPECT_EQ(File("AUTOEXEC.BAT"), "PATH C:\\DOS\r\n");
  EXPECT_TRUE(fs::exists(target_->Host("AUTOEXEC.OLD/KEEP")));
}

TEST_F(SystemFilesTest, TheOffersShowTheirScreenAndAskFirst) {
  SetFieldText(kFilesValue, "   30");
  headless::QueueKeys({});
  EXPECT_THROW(OfferConfigUpdate(), headless::KeysExhausted);
  EXPECT_EQ(Text(11, 8, 38), "   Your CONFIG.SYS needs to be updated");
  EXPECT_NE(headless::RowText(18).find("Update your CONFIG.SYS?"), std::string::npos);  // row 6 + 11 + 1
  headless::QueueKeys({key::CharacterKey('n')});
  OfferConfigUpdate();
  EXPECT_FALSE(fs::exists(target_->Host("CONFIG.SYS")));
  EXPECT_TRUE(AreaColoured(5, 7, 71, 9, 0x13));
  headless::QueueKeys({key::kEnter});
  OfferAutoexecUpdate();
  EXPECT_TRUE(fs::exists(target_->Host("AUTOEXEC.BAT")));
}

TEST_F(SystemFilesTest, TheDriverOffersOnlyWhatTheBlockAsksFor) {
  SetEntries({{"ONE.TXT"}});
  SetFieldText(kBuffersValue, "   20");
  diskette_->MakeFile("ONE.TXT");
  // The path, the success window's key, Yes to CONFIG.SYS, a key flushed after its
  // beep, the directory question.
  EXPECT_THROW(Install({key::kEnter, key::kSpace, key::kEnter, key::kSpace, key::kEnter}),
               headless::KeysExhausted);
  EXPECT_EQ(File("CONFIG.SYS"), "BUFFERS=20\r\n");
  EXPECT_FALSE(fs::exists(target_->Host("AUTOEXEC.BAT")));
  EXPECT_EQ(MessageLine(), "Installation Complete - Press any key to continue");
}

}  // namespace
}  // namespace install
