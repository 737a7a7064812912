#include "shell/exit_cleanup.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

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
    const shell::CleanupBatch batch = shell::PlanCleanupBatch("c:\\cms");
    EXPECT_EQ(batch.lines, c.expected) << c.present.size();
    EXPECT_TRUE(batch.kept.empty());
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

// Every file below the sandbox with its content.
std::map<std::string, std::string> Tree(const test_support::DosSandbox& sandbox) {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(sandbox.root())) {
    const std::string name = std::filesystem::relative(entry.path(), sandbox.root()).generic_string();
    files[name] = entry.is_directory() ? "<DIR>" : sandbox.ReadFile(name);
  }
  return files;
}

// The whole exit, batch run by the built COMMAND.COM, with CMS directories whose
// names a batch line mangles when written as they are: a "%" read as a variable, a
// blank splitting DEL's parameter, a line longer than DOS reads. Next to each lies
// the directory the mangled line would reach. Only the work files and the export
// texts of the catalog's own DATA directory may go.
TEST(ExitCleanup, DeletesOnlyTheExportTextsOfItsOwnDataDirectory) {
  std::string deep = "c:";
  std::string deep_host;
  for (int i = 0; i < 14; ++i) {
    deep += "\\DIRECTRY";
    deep_host += "DIRECTRY/";
  }
  const struct {
    std::string title;
    std::string cms_host;  // below the sandbox root
    std::string cms_directory;
    std::vector<std::string> decoys;
    bool valid_dos_path;  // so DOS sees the export texts
    std::string line;     // the DEL line written, empty when it must be left out
  } cases[] = {
      {"percent sign", "p100%/CMS", "c:\\p100%\\CMS", {"p100/CMS/DATA/KEEP.TXT"}, true,
       "DEL c:\\p100%%\\CMS\\DATA\\*.TXT"},
      {"percent signs around a variable name", "50%off%/CMS", "c:\\50%off%\\CMS", {"50/CMS/DATA/KEEP.TXT"}, true,
       "DEL c:\\50%%off%%\\CMS\\DATA\\*.TXT"},
      {"blank", "bk ace/CMS", "c:\\bk ace\\CMS", {"bk/KEEP.TXT", "ace/CMS/DATA/KEEP.TXT", "sp"}, false, ""},
      {"long name", "longdirectoryname/CMS", "c:\\longdirectoryname\\CMS", {"longdire/KEEP.TXT"}, false,
       "DEL c:\\longdirectoryname\\CMS\\DATA\\*.TXT"},
      {"path longer than a batch line", deep_host + "CMS", deep + "\\CMS", {"DIRECTRY/KEEP.TXT"}, true, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    test_support::DosSandbox sandbox;
    sandbox.WriteFile("VAULTIX.TXT", "listing");
    sandbox.WriteFile(c.cms_host + "/DATA/EXPORT.TXT", "export");
    sandbox.WriteFile(c.cms_host + "/DATA/TAPES.DTA", "catalog");
    sandbox.WriteFile(c.cms_host + "/DATA/TAPES.DBF", "table");
    sandbox.WriteFile(c.cms_host + "/KEEP.TXT", "keep");
    for (const std::string& decoy : c.decoys) sandbox.WriteFile(decoy, "keep");
    catalog::CmsDirectory = c.cms_directory;
    machine::dos::FindData found;
    const std::string export_texts = c.cms_directory + "\\DATA\\*.TXT";
    const bool dos_sees = machine::dos::FindFirst(export_texts, machine::dos::attr::kAll, found) ==
                          machine::dos::Error::None;
    if (c.valid_dos_path) {
      EXPECT_TRUE(dos_sees);
    }
    const bool deletes = dos_sees && !c.line.empty();
    const bool tells = dos_sees && c.line.empty();
    if (tells) machine::headless::QueueKey(machine::key::kEnter);

    auto expected = Tree(sandbox);
    expected.erase("VAULTIX.TXT");
    if (deletes) expected.erase(c.cms_host + "/DATA/EXPORT.TXT");
    std::string batch = "@ECHO OFF\r\nDEL VAULTIX.TXT\r\n";
    if (deletes) batch += c.line + "\r\n";
    expected["TAPEIT.BAT"] = batch;
    try {
      shell::ExitCleanup();
    } catch (const machine::ProgramEnded& ended) {
      EXPECT_EQ(ended.exit_code, 0);
    }
    EXPECT_EQ(Tree(sandbox), expected);
    const std::string message = "Error - Work files DATA\\*.TXT not deleted!";
    EXPECT_EQ(machine::headless::TextAt(20, 24, static_cast<int>(message.size())),
              tells ? message : std::string(message.size(), ' '));
  }
}

}  // namespace
