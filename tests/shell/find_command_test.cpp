// vaultix --find, --catalogs and --export run as a user runs them, on a catalog
// logged from a tape of tar volumes made here: paths with blanks, UTF-8 and
// non-UTF-8 bytes and a newline, links, the same path on two volumes, a described
// record, and a catalog the DOS program wrote, which has no path index.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalog/commands.h"
#include "catalog/current_catalog.h"
#include "machine/console/headless.h"
#include "machine/console/session.h"
#include "tests/catalog/catalog_fixture.h"
#include "tests/companions/tape/program_run.h"
#include "tests/support/dos_sandbox.h"

namespace {

using catalog::fixture::Record;
using catalog::fixture::Title;
using companions_test::ProgramRun;
using companions_test::Quoted;

const std::string kProgram = VAULTIX_BUILD_DIR "/bin/vaultix";

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    lines.push_back(text.substr(start, end - start));
  }
  return lines;
}

class FindCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    Shell("mkdir -p one/etc 'one/docs/with blank' one/raw two/etc && printf seven.. > one/etc/fstab && "
          "ln -s fstab one/etc/fstab.lnk && ln one/etc/fstab one/etc/hard && printf notes > one/etc/NOTES.TXT && "
          "printf r > 'one/docs/with blank/Read me.txt' && printf u > \"one/docs/$(printf 'caf\\303\\251')\".txt && "
          "printf l > \"one/raw/$(printf 'caf\\351')\".txt && printf n > \"one/raw/$(printf 'new\\nline')\".txt && "
          "TZ=UTC touch -h -d '2023-07-04 15:07' one/etc/* one/etc one/docs/*/* one/docs/* one/docs one/raw/* one/raw && "
          "printf eleven..... > two/etc/fstab && TZ=UTC touch -d '2024-05-01 09:30' two/etc/fstab two/etc");
    Shell("mkdir TAPE && tar --sort=name -cf TAPE/VOL1.TAR -V Monday -C one etc docs raw && "
          "tar --sort=name -cf TAPE/VOL2.TAR -V Tuesday -C two etc");
    // NOTES.TXT is described in the catalog before the tape is logged.
    sandbox_.WriteFile("DATA/CAT.DTA", Record("NOTES.TXT", 5, "kept notes", 0));
    sandbox_.WriteFile("DATA/CAT.IND", Title("Older tape"));
    // What the DOS program wrote: no path index.
    sandbox_.WriteFile("DATA/OLD.DTA", Record("README.TXT", 100, "from DOS", 0) + Record("FSTAB.BAK", 3, "", 0));
    sandbox_.WriteFile("DATA/OLD.IND", Title("Old tape"));
    setenv("TAPE", sandbox_.Host("TAPE").c_str(), 1);
    catalog::CommandLineParameter = "CAT";
    catalog::CurrentDataName.clear();
    try {
      catalog::LogNewFiles();
    } catch (const machine::headless::KeysExhausted&) {
      ADD_FAILURE() << "the pass stopped at a message: " << machine::headless::TextAt(20, 24, 61);
    }
    catalog::CommandLineParameter.clear();
    unsetenv("TAPE");
  }

  void Shell(const std::string& command) {
    ASSERT_EQ(std::system(("cd " + Quoted(sandbox_.Host("").string()) + " && " + command).c_str()), 0) << command;
  }
  ProgramRun Vaultix(const std::vector<std::string>& args) {
    std::vector<std::string> all = args;
    all.insert(all.end(), {"--dir", sandbox_.Host("").string()});
    return companions_test::RunProgram(sandbox_.Host(""), "TZ=UTC", kProgram, all);
  }

  test_support::DosSandbox sandbox_;
};

const std::string kFstab1 = "etc/fstab  7  2023-07-04 15:07  CAT volume 1 (Monday)";
const std::string kLink1 = "etc/fstab.lnk  0  2023-07-04 15:07  CAT volume 1 (Monday)";
const std::string kHard1 = "etc/hard  7  2023-07-04 15:07  CAT volume 1 (Monday)";
const std::string kFstab2 = "etc/fstab  11  2024-05-01 09:30  CAT volume 2 (Tuesday)";
const std::string kNoIndexNote =
    "vaultix: no path index for OLD: searched by 8.3 names only; logging the tape again builds one\n";

TEST_F(FindCommand, FindsEveryPathOfTheTapeByPartsGlobsAndFilters) {
  const struct {
    std::vector<std::string> args;
    std::vector<std::string> lines;
    int exit_code;
  } cases[] = {
      {{"--find", "fstab", "--catalog", "CAT"}, {kFstab1, kLink1, kFstab2}, 0},
      {{"--find", "FsTaB", "--catalog", "cat"}, {kFstab1, kLink1, kFstab2}, 0},
      {{"--find", "/etc/fstab", "--catalog", "CAT"}, {kFstab1, kLink1, kFstab2}, 0},
      {{"--find", "etc/f*", "--catalog", "CAT"}, {kFstab1, kLink1, kFstab2}, 0},
      {{"--find", "/etc/*[kd]", "--catalog", "CAT"}, {kLink1, kHard1}, 0},
      {{"--find", "*/fstab", "--catalog", "CAT"}, {kFstab1, kFstab2}, 0},
      {{"--find", "etc", "hard", "--catalog", "CAT"}, {kHard1}, 0},
      {{"--find", "fstab", "--type", "l", "--catalog", "CAT"}, {kLink1}, 0},
      {{"--find", "fstab", "--type", "f", "--larger", "8", "--catalog", "CAT"}, {kFstab2}, 0},
      {{"--find", "fstab", "--newer", "2024-01-01", "--catalog", "CAT"}, {kFstab2}, 0},
      {{"--find", "fstab", "--older", "2024-01-01 00:00", "--type", "f", "--catalog", "CAT"}, {kFstab1}, 0},
      {{"--find", "with blank", "--catalog", "CAT"},
       {"docs/with blank/  0  2023-07-04 15:07  CAT volume 1 (Monday)",
        "docs/with blank/Read me.txt  1  2023-07-04 15:07  CAT volume 1 (Monday)"},
       0},
      {{"--find", "caf\xc3\xa9", "--catalog", "CAT"}, {"docs/caf\xc3\xa9.txt  1  2023-07-04 15:07  CAT volume 1 (Monday)"}, 0},
      {{"--find", "caf\xe9", "--catalog", "CAT"}, {"raw/caf\\xe9.txt  1  2023-07-04 15:07  CAT volume 1 (Monday)"}, 0},
      {{"--find", "line", "--catalog", "CAT"}, {"raw/new\\x0aline.txt  1  2023-07-04 15:07  CAT volume 1 (Monday)"}, 0},
      {{"--find", "notes", "--catalog", "CAT"}, {"etc/NOTES.TXT  5  2023-07-04 15:07  CAT volume 1 (Monday)  kept notes"}, 0},
      {{"--find", "fstab", "--tsv", "--catalog", "CAT", "--type", "l"},
       {"etc/fstab.lnk\tl\t0\t2023-07-04 15:07\t1\tMonday\tCAT\t\tfstab"}, 0},
      {{"--find", "hard", "--json", "--catalog", "CAT"},
       {"{\"path\":\"etc/hard\",\"type\":\"h\",\"size\":7,\"mtime\":\"2023-07-04T15:07:00\",\"volume\":1,"
        "\"title\":\"Monday\",\"catalog\":\"CAT\",\"target\":\"etc/fstab\"}"},
       0},
      {{"--find", "no such path", "--catalog", "CAT"}, {}, 1},
      {{"--find", "x'); DROP TABLE member; --", "--catalog", "CAT"}, {}, 1},
      {{"--find", "\"fst\" OR \"a\"", "--catalog", "CAT"}, {}, 1},
      {{"--find", "fstab", "--type", "x"}, {}, 2},
      {{"--find", "fstab", "--newer", "last week"}, {}, 2},
      {{"--find", "fstab", "--catalog", "NONE"}, {}, 2},
  };
  for (const auto& c : cases) {
    const ProgramRun run = Vaultix(c.args);
    std::string shown;
    for (const std::string& arg : c.args) shown += arg + " ";
    EXPECT_EQ(run.exit_code, c.exit_code) << shown << run.err;
    EXPECT_EQ(Lines(run.out), c.lines) << shown;
    if (c.exit_code != 2) {
      EXPECT_EQ(run.err, "") << shown;
    }
  }
  // The patterns above changed nothing: the members are all there.
  EXPECT_EQ(Lines(Vaultix({"--find", "fstab", "--catalog", "CAT"}).out).size(), 3u);
}

TEST_F(FindCommand, ACatalogWithoutAPathIndexIsSearchedByItsNamesWithOneNote) {
  const ProgramRun run = Vaultix({"--find", "readme"});
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(Lines(run.out), std::vector<std::string>{"README.TXT  100  -  OLD (Old tape)  from DOS"});
  EXPECT_EQ(run.err, kNoIndexNote);
  const ProgramRun both = Vaultix({"--find", "FSTAB", "--type", "f"});
  EXPECT_EQ(Lines(both.out), (std::vector<std::string>{kFstab1, kFstab2, "FSTAB.BAK  3  -  OLD (Old tape)"}));
  EXPECT_EQ(both.err, kNoIndexNote);
  EXPECT_EQ(Vaultix({"--find", "*.bak", "--catalog", "OLD"}).exit_code, 0);
}

TEST_F(FindCommand, CatalogsAndExportTellWhatEachCatalogHolds) {
  const ProgramRun catalogs = Vaultix({"--catalogs"});
  EXPECT_EQ(catalogs.exit_code, 0) << catalogs.err;
  const std::vector<std::string> lines = Lines(catalogs.out);
  ASSERT_EQ(lines.size(), 2u) << catalogs.out;
  EXPECT_TRUE(lines[0].starts_with("CAT  records ")) << lines[0];
  EXPECT_NE(lines[0].find("volumes 3  members 14  last logged 2"), std::string::npos) << lines[0];
  EXPECT_TRUE(lines[0].ends_with("index yes")) << lines[0];
  EXPECT_EQ(lines[1], "OLD  records 2  volumes 1  members 0  last logged -  index none");

  const ProgramRun csv = Vaultix({"--export", "CAT", "--csv"});
  EXPECT_EQ(csv.exit_code, 0) << csv.err;
  const std::vector<std::string> rows = Lines(csv.out);
  ASSERT_EQ(rows.size(), 15u);
  EXPECT_EQ(rows[0], "path,type,size,mtime,target,volume,title");
  EXPECT_EQ(rows[2], "\"etc/NOTES.TXT\",f,5,2023-07-04T15:07:00,\"\",1,\"Monday\"");
  EXPECT_EQ(Lines(Vaultix({"--export", "CAT", "--json"}).out).size(), 14u);
  EXPECT_EQ(Vaultix({"--export", "OLD", "--csv"}).exit_code, 2);
  EXPECT_EQ(Vaultix({"--export", "CAT"}).exit_code, 2);
}

TEST_F(FindCommand, ADamagedOrForeignIndexGivesOneLineAndExitCodeTwo) {
  const struct {
    const char* what;
    std::string make;
  } cases[] = {
      {"no database", "head -c 5000 /dev/urandom > DATA/CAT.DB"},
      {"a database cut short", "head -c 3000 DATA/CAT.DB > cut && mv cut DATA/CAT.DB"},
      {"another program's database", "rm DATA/CAT.DB && sqlite3 DATA/CAT.DB 'CREATE TABLE member (path)'"},
  };
  const std::string logged = sandbox_.ReadFile("DATA/CAT.DB");
  for (const auto& c : cases) {
    sandbox_.WriteFile("DATA/CAT.DB", logged);
    Shell(c.make);
    const ProgramRun run = Vaultix({"--find", "fstab", "--catalog", "CAT"});
    EXPECT_EQ(run.exit_code, 2) << c.what;
    EXPECT_EQ(run.out, "") << c.what;
    EXPECT_EQ(Lines(run.err).size(), 1u) << c.what << ": " << run.err;
    EXPECT_TRUE(run.err.starts_with("vaultix: DATA\\CAT.DB: ")) << c.what << ": " << run.err;
  }
  EXPECT_EQ(Vaultix({"--find", "x", "--dir", "/no/such/directory"}).exit_code, 2);
}

}  // namespace
