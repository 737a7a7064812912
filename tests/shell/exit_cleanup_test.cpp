#include "shell/exit_cleanup.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "catalog/catalog_lock.h"
#include "catalog/current_catalog.h"
#include "machine/console/headless.h"
#include "machine/console/key_codes.h"
#include "machine/console/video.h"
#include "machine/dos/files.h"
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
  bool another_pass_runs = false;
};

TEST(CleanupBatchLines, HasOneDeleteLinePerWorkFilePresentInTableOrder) {
  const BatchCase cases[] = {
      {{}, {"@ECHO OFF"}},
      {{"VAULTIX.111"}, {"@ECHO OFF", "DEL VAULTIX.111"}},
      {{"TAPETMP.BAT", "VAULTIX.TXT"}, {"@ECHO OFF", "DEL VAULTIX.TXT", "DEL TAPETMP.BAT"}},
      {{"TAPESCH.TXT", "DATA/TAPES.TXT"}, {"@ECHO OFF", "DEL TAPESCH.TXT", "DEL DATA\\*.TXT"}},
      {{"DATA/TAPES.DBF", "TAPECAT.TXT"}, {"@ECHO OFF"}},
      {{"VAULTIX.111", "TAPETMP.BAT", "VAULTIX.TXT"}, {"@ECHO OFF", "DEL VAULTIX.TXT"}, true},
  };
  for (const BatchCase& c : cases) {
    test_support::DosSandbox sandbox;
    std::filesystem::create_directories(sandbox.Host("DATA"));
    for (const std::string& file : c.present) sandbox.WriteFile(file, "x");
    EXPECT_EQ(shell::CleanupBatchLines(c.another_pass_runs), c.expected) << c.present.size();
  }
}

TEST(ExitCleanup, RunsTheBatchThenReportsDbfFilesAndEndsWithCodeZero) {
  test_support::DosSandbox sandbox;
  sandbox.WriteFile("VAULTIX.111", "");
  sandbox.WriteFile("TAPETMP.BAT", "@ECHO OFF\r\n");
  sandbox.WriteFile("DATA/TAPES.TXT", "FILE       C 12 0\r\n");
  sandbox.WriteFile("DATA/TAPES.DBF", "table");
  catalog::CmsDirectory = "c:\\";
  int exit_code = -1;
  try {
    shell::ExitCleanup();
  } catch (const machine::ProgramEnded& ended) {
    exit_code = ended.exit_code;
  }
  EXPECT_EQ(exit_code, 0);
  EXPECT_EQ(sandbox.ReadFile("TAPEIT.BAT"),
            "@ECHO OFF\r\nDEL VAULTIX.111\r\nDEL TAPETMP.BAT\r\nDEL DATA\\*.TXT\r\n");
  EXPECT_FALSE(std::filesystem::exists(sandbox.Host("VAULTIX.111")));
  EXPECT_FALSE(std::filesystem::exists(sandbox.Host("TAPETMP.BAT")));
  EXPECT_FALSE(std::filesystem::exists(sandbox.Host("DATA/TAPES.TXT")));
  EXPECT_TRUE(std::filesystem::exists(sandbox.Host("DATA/TAPES.DBF")));
  EXPECT_EQ(machine::headless::TextAt(1, 10, 35), "You have a .DBF file(s) in C:\\DATA ");
  EXPECT_EQ(machine::headless::AttributeAt(1, 10), 0x0F);
  EXPECT_EQ(machine::CursorRow(), 2);
  EXPECT_EQ(machine::CursorColumn(), 1);
}

// A logging pass of another program in the same directory holds VAULTIX.LCK: its
// batch and the sort's file stay, the rest goes, and the lock stays its own.
TEST(ExitCleanup, LeavesTheWorkFilesOfAPassInAnotherProgram) {
  test_support::DosSandbox sandbox;
  sandbox.WriteFile("VAULTIX.111", "");
  sandbox.WriteFile("TAPETMP.BAT", "@ECHO OFF\r\n");
  sandbox.WriteFile("VAULTIX.TXT", "listing");
  catalog::CmsDirectory = "c:\\";
  const machine::dos::Outcome<machine::dos::FileLock> pass = catalog::LockTapeWorkFiles();
  ASSERT_TRUE(pass.ok());
  EXPECT_THROW(shell::ExitCleanup(), machine::ProgramEnded);
  EXPECT_EQ(sandbox.ReadFile("TAPEIT.BAT"), "@ECHO OFF\r\nDEL VAULTIX.TXT\r\n");
  EXPECT_EQ(sandbox.ReadFile("TAPETMP.BAT"), "@ECHO OFF\r\n");
  EXPECT_TRUE(std::filesystem::exists(sandbox.Host("VAULTIX.111")));
  EXPECT_FALSE(std::filesystem::exists(sandbox.Host("VAULTIX.TXT")));
  EXPECT_TRUE(std::filesystem::exists(sandbox.Host("VAULTIX.LCK"))) << "still the pass's";
}

// Every file below the sandbox with its content.
std::map<std::string, std::string> Tree(const test_support::DosSandbox& sandbox) {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(sandbox.root())) {
    const std::string name = std::filesystem::relative(entry.path(), sandbox.root()).generic_string();
    files[name] = entry.is_directory() ? "<DIR>" : sandbox.ReadFile(name);
  }
  return files;
}

// The whole exit, batch run by the built COMMAND.COM, in CMS directories that a
// name built from VAULTIX.CFG would miss: a "%" read as a variable, a line longer
// than DOS reads, and a long-named directory given by its alias, beside which
// others of the same first letters appear while the program runs (an alias made
// from the names beside it would then lead to one of them). Only the work files
// and the export texts of the directory entered at start may go.
TEST(ExitCleanup, DeletesOnlyTheExportTextsOfItsOwnDataDirectory) {
  std::string deep_host;
  for (int i = 0; i < 14; ++i) deep_host += "DIRECTRY/";
  const struct {
    std::string title;
    std::string cms_host;  // below the sandbox root
    std::vector<std::string> decoys;
    std::vector<std::string> appearing;  // while the program runs
  } cases[] = {
      {"percent sign", "p100%/CMS", {"p100/CMS/DATA/KEEP.TXT"}, {}},
      {"path longer than a batch line", deep_host + "CMS", {"DIRECTRY/DATA/KEEP.TXT"}, {}},
      {"alias", "Tape software B", {"Tape software/DATA/KEEP.TXT"},
       {"Tape software A/DATA/KEEP.TXT", "Tape software A/DATA/ALSO.TXT", "TAPESO~1/DATA/KEEP.TXT"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    test_support::DosSandbox sandbox;
    sandbox.WriteFile("VAULTIX.TXT", "listing");
    sandbox.WriteFile(c.cms_host + "/VAULTIX.TXT", "listing");
    sandbox.WriteFile(c.cms_host + "/DATA/EXPORT.TXT", "export");
    sandbox.WriteFile(c.cms_host + "/DATA/TAPES.DTA", "catalog");
    sandbox.WriteFile(c.cms_host + "/DATA/TAPES.DBF", "table");
    sandbox.WriteFile(c.cms_host + "/KEEP.TXT", "keep");
    for (const std::string& decoy : c.decoys) sandbox.WriteFile(decoy, "keep");
    const machine::dos::Outcome<std::string> cms = machine::dos::DosPathOf(sandbox.Host(c.cms_host).string());
    ASSERT_TRUE(cms.ok());
    catalog::CmsDirectory = cms.value;
    ASSERT_EQ(machine::dos::ChangeDirectory(cms.value), machine::dos::Error::None);
    for (const std::string& newcomer : c.appearing) sandbox.WriteFile(newcomer, "keep");

    auto expected = Tree(sandbox);
    expected.erase(c.cms_host + "/VAULTIX.TXT");
    expected.erase(c.cms_host + "/DATA/EXPORT.TXT");
    expected[c.cms_host + "/TAPEIT.BAT"] = "@ECHO OFF\r\nDEL VAULTIX.TXT\r\nDEL DATA\\*.TXT\r\n";
    try {
      shell::ExitCleanup();
    } catch (const machine::ProgramEnded& ended) {
      EXPECT_EQ(ended.exit_code, 0);
    }
    EXPECT_EQ(Tree(sandbox), expected);
    EXPECT_EQ(machine::dos::HostPath(cms.value).value, sandbox.Host(c.cms_host).string());
  }
}

}  // namespace
