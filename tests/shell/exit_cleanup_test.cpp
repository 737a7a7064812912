#include "shell/exit_cleanup.h"

#include <gtest/gtest.h>

#include "machine/console/headless.h"
#include "machine/console/video.h"
#include "shell/program_state.h"
#include "tests/support/dos_sandbox.h"

namespace {

using Lines = std::vector<std::string>;

TEST(DataDirectoryPattern, JoinsWithoutDoublingABackslash) {
  EXPECT_EQ(shell::DataDirectoryPattern("c:\\tape", "*.TXT"), "c:\\tape\\DATA\\*.TXT");
  EXPECT_EQ(shell::DataDirectoryPattern("C:\\TAPE\\", "*.TXT"), "C:\\TAPE\\DATA\\*.TXT");
  EXPECT_EQ(shell::DataDirectoryPattern("C:\\", "*.DBF"), "C:\\DATA\\*.DBF");
  EXPECT_EQ(shell::DataDirectoryPattern("D:", "*.DBF"), "D:DATA\\*.DBF");
  EXPECT_EQ(shell::DataDirectoryPattern("", "*.TXT"), "DATA\\*.TXT");
}

struct BatchCase {
  std::vector<std::string> present;
  Lines expected;
};

TEST(CleanupBatchLines, HasOneDeleteLinePerWorkFilePresentInTableOrder) {
  const BatchCase cases[] = {
      {{}, {"@ECHO OFF"}},
      {{"VAULTIX.111"}, {"@ECHO OFF", "DEL VAULTIX.111"}},
      {{"TAPETMP.BAT", "VAULTIX.TXT"}, {"@ECHO OFF", "DEL VAULTIX.TXT", "DEL TAPETMP.BAT"}},
      {{"TAPESCH.TXT", "cms/DATA/TAPES.TXT"},
       {"@ECHO OFF", "DEL TAPESCH.TXT", "DEL c:\\cms\\DATA\\*.TXT"}},
      {{"cms/DATA/TAPES.DBF", "TAPECAT.TXT"}, {"@ECHO OFF"}},
  };
  for (const BatchCase& c : cases) {
    test_support::DosSandbox sandbox;
    std::filesystem::create_directories(sandbox.Host("cms/DATA"));
    for (const std::string& file : c.present) sandbox.WriteFile(file, "x");
    EXPECT_EQ(shell::CleanupBatchLines("c:\\cms"), c.expected) << c.present.size();
  }
}

TEST(ExitCleanup, RunsTheBatchThenReportsDbfFilesAndEndsWithCodeZero) {
  test_support::DosSandbox sandbox;
  sandbox.WriteFile("VAULTIX.111", "");
  sandbox.WriteFile("TAPETMP.BAT", "@ECHO OFF\r\n");
  sandbox.WriteFile("DATA/TAPES.TXT", "FILE       C 12 0\r\n");
  sandbox.WriteFile("DATA/TAPES.DBF", "table");
  shell::CmsDirectory = "c:\\";
  int exit_code = -1;
  try {
    shell::ExitCleanup();
  } catch (const machine::ProgramEnded& ended) {
    exit_code = ended.exit_code;
  }
  EXPECT_EQ(exit_code, 0);
  EXPECT_EQ(sandbox.ReadFile("TAPEIT.BAT"),
            "@ECHO OFF\r\nDEL VAULTIX.111\r\nDEL TAPETMP.BAT\r\nDEL c:\\DATA\\*.TXT\r\n");
  EXPECT_FALSE(std::filesystem::exists(sandbox.Host("VAULTIX.111")));
  EXPECT_FALSE(std::filesystem::exists(sandbox.Host("TAPETMP.BAT")));
  EXPECT_FALSE(std::filesystem::exists(sandbox.Host("DATA/TAPES.TXT")));
  EXPECT_TRUE(std::filesystem::exists(sandbox.Host("DATA/TAPES.DBF")));
  EXPECT_EQ(machine::headless::TextAt(1, 10, 35), "You have a .DBF file(s) in C:\\DATA ");
  EXPECT_EQ(machine::headless::AttributeAt(1, 10), 0x0F);
  EXPECT_EQ(machine::CursorRow(), 2);
  EXPECT_EQ(machine::CursorColumn(), 1);
}

}  // namespace
