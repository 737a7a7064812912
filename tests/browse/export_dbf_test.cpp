// "Create DBF file": the export text beside the catalog, the converter's command
// line, and the table DBFCONV.EXE makes of it, read back with dbfread and dbfdump.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <vector>

#include "browse/commands.h"
#include "catalog/current_catalog.h"
#include "machine/console/headless.h"
#include "machine/console/key_codes.h"
#include "machine/console/session.h"
#include "machine/dos/environment.h"
#include "machine/process/child.h"
#include "platform/screen.h"
#include "tests/catalog/catalog_fixture.h"
#include "tests/support/dos_sandbox.h"
#include "tests/support/tmux_session.h"  // RunCapture, ShellQuote

namespace browse {
namespace {

namespace fs = std::filesystem;
using catalog::fixture::Record;
using catalog::fixture::Title;
using machine::headless::AttributeAt;
using machine::headless::PendingKeys;
using machine::headless::QueueKey;
using machine::headless::RowText;
using machine::headless::TextAt;
using test_support::RunCapture;
using test_support::ShellQuote;

const fs::path kCompanions = fs::path(VAULTIX_BUILD_DIR) / "dos";
const std::string kFieldList =
    "FILE       C 12 0\r\nSIZE       C  9 0\r\nDESC       C 32 0\r\nVOLUME     C 23 0\r\nSTOP\r\n";
const std::string kUnfit = "Error - Catalog name unfit for the DBF converter!";
const std::string kNotCreated = "Error - DBF file not created!";
// How a stand-in converter ends well: it makes the table it is given (empty).
const std::string kMakeTheTable =
    "t=$(printf '%s' \"${4#C:}\" | tr '\\\\' /)\nmkdir -p \"$(dirname \"$t\")\" && : > \"$t\"\n";

// A catalog record as the table should hold it: the four fields without the
// blanks a reader strips.
struct Row {
  std::string file, size, desc, volume;
  bool operator==(const Row&) const = default;
};

const std::string kTitles = Title("Weekly backup, volume one of two") + Title("Short");
const std::string kRecords = Record("AUTOEXEC.BAT", 1234, "Start-up file", 0) +
                             Record("CONFIG.SYS ", 512, "", 1) +
                             Record("M\x81SIK.DAT ", 999999999, "Gr\x81\xE1" "e " + std::string(26, '*'), 0) +
                             Record("LOST.TXT ", 0, "", 7) +
                             Record("NEG.TXT ", -12, "negative", -1);
const std::vector<Row> kRows = {
    {"AUTOEXEC.BAT", "1234", "Start-up file", "Weekly backup, volume o"},
    {"CONFIG.SYS", "512", "", "Short"},
    {"M\x81SIK.DAT", "999999999", "Gr\x81\xE1" "e " + std::string(26, '*'), "Weekly backup, volume o"},
    {"LOST.TXT", "0", "", ""},
    {"NEG.TXT", "-12", "negative", ""},
};

std::string Padded(std::string text, std::size_t width) {
  text.resize(std::max(width, text.size()), ' ');
  return text;
}

// A data line: FILE, SIZE and DESC padded, the title cut to 23 and not padded.
std::string DataLine(const Row& row) {
  return Padded(row.file, 12) + " " + Padded(row.size, 9) + " " + Padded(row.desc, 32) + " " +
         row.volume + "\r\n";
}

std::string ExportText(const std::vector<Row>& rows) {
  std::string text = kFieldList;
  for (const Row& row : rows) text += DataLine(row);
  return text;
}

std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find(separator, start)) != std::string::npos; start = end + 1) {
    parts.push_back(text.substr(start, end - start));
  }
  if (start < text.size()) parts.push_back(text.substr(start));
  return parts;
}

std::string Stripped(const std::string& text) { return text.substr(0, text.find_last_not_of(' ') + 1); }

// The records as dbfread decodes them in code page 437, given back as its bytes.
std::vector<Row> ReadWithDbfread(const fs::path& table, int size_width = 9) {
  const std::string script =
      "import sys, dbfread\n"
      "t = dbfread.DBF(sys.argv[1], encoding='cp437', char_decode_errors='strict')\n"
      "assert [(f.name, f.type, f.length) for f in t.fields] == "
      "[('FILE', 'C', 12), ('SIZE', 'C', " + std::to_string(size_width) + "), ('DESC', 'C', 32), ('VOLUME', 'C', 23)]\n"
      "for r in t: sys.stdout.buffer.write(('\\x1f'.join(r.values()) + '\\n').encode('cp437'))\n"
      "sys.stdout.buffer.write(b'end\\n')\n";
  const std::string out =
      RunCapture("/usr/bin/python3 -c " + ShellQuote(script) + " " + ShellQuote(table.string()));
  EXPECT_TRUE(out.ends_with("end\n")) << out;
  std::vector<Row> rows;
  for (const std::string& line : Split(out, '\n')) {
    if (line == "end") break;
    const std::vector<std::string> f = Split(line + "\x1f", '\x1f');
    if (f.size() == 4) rows.push_back({f[0], f[1], f[2], f[3]});
    else ADD_FAILURE() << "dbfread line: " << line;
  }
  return rows;
}

// The records as shapelib's dbfdump shows them raw, with the padding stripped.
std::vector<Row> ReadWithDbfdump(const fs::path& table) {
  const std::string out = RunCapture("dbfdump -r -m " + ShellQuote(table.string()));
  std::vector<std::vector<std::string>> records;
  for (const std::string& line : Split(out, '\n')) {
    if (line.starts_with("Record:")) records.emplace_back();
    const std::size_t colon = line.find(": ");
    if (!line.starts_with("Record:") && colon != std::string::npos && !records.empty()) {
      records.back().push_back(Stripped(line.substr(colon + 2)));
    }
  }
  std::vector<Row> rows;
  for (const auto& f : records) {
    if (f.size() == 4) rows.push_back({f[0], f[1], f[2], f[3]});
    else ADD_FAILURE() << "dbfdump record of " << f.size() << " fields";
  }
  return rows;
}

class ExportDbfTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fs::exists(kCompanions / "COMMAND.COM")) << "build command_com first";
    ASSERT_TRUE(fs::exists(kCompanions / "DBFCONV.EXE")) << "build dbfconv_exe first";
    unsetenv("COMSPEC");  // the interpreter installed with the programs
    machine::dos::ResetEnvironment();
    catalog::CommandLineParameter = "TAPES";
    catalog::CurrentDataName.clear();
  }
  void TearDown() override {
    catalog::CommandLineParameter.clear();
    catalog::CurrentDataName.clear();
    machine::dos::ResetEnvironment();
  }

  void WriteCatalog(const std::string& data_name, const std::string& records, const std::string& titles) {
    sandbox_.WriteFile(data_name + ".DTA", records);
    sandbox_.WriteFile(data_name + ".IND", titles);
  }
  // COMSPEC names a stand-in that notes its arguments, one a line, then runs body.
  void RecordTheCommand(const std::string& body = kMakeTheTable) {
    sandbox_.WriteFile("REC.COM", "#!/bin/sh\nprintf '%s\\n' \"$@\" >> " +
                                      ShellQuote(sandbox_.Host("args.log").string()) + "\n" + body);
    fs::permissions(sandbox_.Host("REC.COM"), fs::perms::owner_all);
    machine::dos::SetEnvironment("COMSPEC", "C:\\REC.COM");
  }
  std::string RecordedCommand() const { return sandbox_.ReadFile("args.log"); }

  // Runs the command with no key to give: the message it waits on is still up.
  void ExpectMessage(const std::function<void()>& command, const std::string& message) {
    EXPECT_THROW(command(), machine::headless::KeysExhausted) << message;
    EXPECT_EQ(TextAt(20, 24, static_cast<int>(message.size())), message);
    EXPECT_EQ(AttributeAt(20, 24), 0x4F) << "white on red";
    EXPECT_EQ(RowText(24).find_first_not_of(' ', 19 + message.size()), std::string::npos)
        << "the message alone: " << RowText(24);
    platform::PutText(1, 24, 7, 0, std::string(80, ' '));
  }

  test_support::DosSandbox sandbox_;
};

TEST_F(ExportDbfTest, TheTableHoldsEveryFieldOfEveryRecord) {
  WriteCatalog("DATA/TAPES", kRecords, kTitles);
  ExportDbf();
  EXPECT_EQ(catalog::CurrentDataName, "DATA\\TAPES");
  const std::string text = sandbox_.ReadFile("DATA/TAPES.TXT");
  EXPECT_EQ(text, ExportText(kRows));
  // The columns begin at 1, 14, 24 and 57; the first data line is a full one.
  EXPECT_EQ(text.substr(kFieldList.size(), 81),
            "AUTOEXEC.BAT 1234      Start-up file" + std::string(20, ' ') + "Weekly backup, volume o\r\n");
  const fs::path table = sandbox_.Host("DATA/TAPES.DBF");
  ASSERT_TRUE(fs::exists(table)) << machine::LastChildOutput();
  EXPECT_EQ(ReadWithDbfread(table), kRows);
  EXPECT_EQ(ReadWithDbfdump(table), kRows);
  EXPECT_EQ(TextAt(26, 24, 29), "Creating List for DBF file...");
  EXPECT_EQ(AttributeAt(26, 24), 0x4F);
}

// A CR, LF or Ctrl-Z in a name, description or title (first, in the middle, last)
// is a blank in the export text, so every record stays one line of the
// converter's input. The first record is the one the fuzzer found.
TEST_F(ExportDbfTest, LineBreaksAndEndMarksInARecordAreWrittenAsBlanks) {
  WriteCatalog("DATA/TAPES",
               Record("NA\r", 1, "", 1) + Record("MID.TXT ", 2, "cut\x1Ahere", 0) +
                   Record("LF\n.TXT", 3, "two\r\nlines", 1),
               Title("Line\nfeed") + Title("Short"));
  ExportDbf();
  const std::vector<Row> rows = {
      {"NA", "1", "", "Short"}, {"MID.TXT", "2", "cut here", "Line feed"}, {"LF .TXT", "3", "two  lines", "Short"}};
  EXPECT_EQ(sandbox_.ReadFile("DATA/TAPES.TXT"), ExportText(rows));
  const fs::path table = sandbox_.Host("DATA/TAPES.DBF");
  ASSERT_TRUE(fs::exists(table)) << machine::LastChildOutput();
  EXPECT_EQ(ReadWithDbfread(table), rows);
}

TEST_F(ExportDbfTest, AnEmptyCatalogStillRunsTheConverter) {
  WriteCatalog("DATA/TAPES", "", "");
  ExportDbf();
  EXPECT_EQ(sandbox_.ReadFile("DATA/TAPES.TXT"), kFieldList);
  const fs::path table = sandbox_.Host("DATA/TAPES.DBF");
  ASSERT_TRUE(fs::exists(table)) << machine::LastChildOutput();
  EXPECT_TRUE(ReadWithDbfread(table).empty());
  EXPECT_TRUE(ReadWithDbfdump(table).empty());
}

TEST_F(ExportDbfTest, ASecondExportReplacesTextAndTable) {
  WriteCatalog("DATA/TAPES", kRecords, kTitles);
  ExportDbf();
  WriteCatalog("DATA/TAPES", Record("NEW.TXT ", 2, "", 1), kTitles);
  ExportDbf();
  EXPECT_EQ(sandbox_.ReadFile("DATA/TAPES.TXT"),
            ExportText({{"NEW.TXT", "2", "", "Short"}}));
  EXPECT_EQ(ReadWithDbfread(sandbox_.Host("DATA/TAPES.DBF")), (std::vector<Row>{{"NEW.TXT", "2", "", "Short"}}));
}

TEST_F(ExportDbfTest, TheConverterCommandLine) {
  WriteCatalog("DATA/TAPES", kRecords, kTitles);
  RecordTheCommand();
  catalog::CurrentDataName = "DATA\\TAPES";
  catalog::CommandLineParameter = "OTHER";  // a set name is not asked for again
  ExportDbf();
  EXPECT_EQ(RecordedCommand(), "/c\nDBFCONV.EXE\nDATA\\TAPES.TXT\nDATA\\TAPES.DBF\n");
  EXPECT_EQ(catalog::CurrentDataName, "DATA\\TAPES");
}

TEST_F(ExportDbfTest, ANameTooLongForTheCommandKeepsTheTextAndRunsNothing) {
  // 51 characters give a command of 123, 52 one of 125.
  for (const std::size_t length : {51u, 52u}) {
    // DOS names stay within 8 characters, so the length comes from the depth.
    const std::string directory = "DATA\\DDDDDDDD\\DDDDDDDD\\DDDDDDDD\\DDDDDDDD\\" + std::string(length - 50, 'D');
    const std::string name = directory + "\\TAPES" + std::to_string(length).substr(0, 2) + "N";
    ASSERT_EQ(name.size(), length);
    std::string host = name;
    std::replace(host.begin(), host.end(), '\\', '/');
    WriteCatalog(host, kRecords, kTitles);
    RecordTheCommand();
    fs::remove(sandbox_.Host("args.log"));
    catalog::CurrentDataName = name;
    if (length == 51) {
      ExportDbf();
      EXPECT_EQ(RecordedCommand(), "/c\nDBFCONV.EXE\n" + name + ".TXT\n" + name + ".DBF\n");
    } else {
      ExpectMessage(ExportDbf, kUnfit);
      EXPECT_FALSE(fs::exists(sandbox_.Host("args.log"))) << "nothing run";
    }
    EXPECT_EQ(sandbox_.ReadFile(host + ".TXT"), ExportText(kRows)) << length;
  }
}

TEST_F(ExportDbfTest, ANameOutsideTheFileNameSetNeverReachesTheCommandLine) {
  RecordTheCommand();
  for (const char* name : {"DATA\\A>B", "DATA\\A B", "DATA\\A|B", "DATA\\A<B",
                           "DATA/TAPES", "DATA\\A\"B", "DATA\\A;B", "DATA\\A,B", "DATA\\A=B",
                           "DATA\\A+B", "DATA\\A\tB"}) {
    catalog::CurrentDataName = name;
    ExpectMessage(RunDbfConverter, kUnfit);
  }
  EXPECT_FALSE(fs::exists(sandbox_.Host("args.log"))) << "nothing run";
  catalog::CurrentDataName = "C:DATA\\T~1$#!X";
  RunDbfConverter();
  EXPECT_EQ(RecordedCommand(), "/c\nDBFCONV.EXE\nC:DATA\\T~1$#!X.TXT\nC:DATA\\T~1$#!X.DBF\n");
}

TEST_F(ExportDbfTest, OpenFailuresShowTheirMessageAndRunNothing) {
  RecordTheCommand();
  catalog::CurrentDataName = "DATA\\TAPES";
  ExpectMessage(ExportDbf, "Error - Can't locate VAULTIX database!");
  sandbox_.WriteFile("DATA/TAPES.DTA", kRecords);
  ExpectMessage(ExportDbf, "Error - Can't locate index file!");
  sandbox_.WriteFile("DATA/TAPES.IND", kTitles);
  fs::remove(sandbox_.Host("DATA/TAPES.TXT"));
  fs::create_directory(sandbox_.Host("DATA/TAPES.TXT"));  // the export text cannot be made
  ExpectMessage(ExportDbf, "Error - Can't locate VAULTIX Listing!");
  EXPECT_FALSE(fs::exists(sandbox_.Host("args.log")));
  // With a key to give, the command returns to the menu.
  QueueKey(machine::key::kEnter);
  EXPECT_NO_THROW(ExportDbf());
  EXPECT_EQ(PendingKeys(), 0u);
}

TEST_F(ExportDbfTest, TheHotKeyEndsTheProgramWithExitCodeOne) {
  WriteCatalog("DATA/TAPES", kRecords, kTitles);
  RecordTheCommand("exec sleep 30\n");
  QueueKey(machine::key::kAltH);
  try {
    ExportDbf();
    ADD_FAILURE() << "the program went on";
  } catch (const machine::ProgramEnded& ended) {
    EXPECT_EQ(ended.exit_code, 1);
    EXPECT_EQ(ended.report, "");
  }
  EXPECT_EQ(RecordedCommand(), "/c\nDBFCONV.EXE\nDATA\\TAPES.TXT\nDATA\\TAPES.DBF\n");
}

TEST_F(ExportDbfTest, AConversionThatMakesNoTableIsToldOnRowTwentyFour) {
  WriteCatalog("DATA/TAPES", kRecords, kTitles);
  // The real converter, which cannot put its table where a directory stands.
  fs::create_directory(sandbox_.Host("DATA/TAPES.DBF"));
  ExpectMessage(ExportDbf, kNotCreated);
  EXPECT_TRUE(fs::is_directory(sandbox_.Host("DATA/TAPES.DBF"))) << machine::LastChildOutput();
  fs::remove(sandbox_.Host("DATA/TAPES.DBF"));
  struct Case {
    std::string what;
    std::string converter;
  };
  const std::vector<Case> cases = {
      {"it ends with an error code", "exit 3\n"},
      {"it ends well but writes no table", "exit 0\n"},
      {"it writes a table but ends with an error code", kMakeTheTable + "exit 1\n"},
  };
  for (const Case& c : cases) {
    RecordTheCommand(c.converter);
    ExpectMessage(ExportDbf, kNotCreated);
    EXPECT_EQ(sandbox_.ReadFile("DATA/TAPES.TXT"), ExportText(kRows)) << c.what;
    fs::remove(sandbox_.Host("DATA/TAPES.DBF"));
  }
  // With a key to give, the command returns to the menu.
  QueueKey(machine::key::kEnter);
  EXPECT_NO_THROW(ExportDbf());
  EXPECT_EQ(PendingKeys(), 0u);
}

// The size of a file of 1 GB or more fills more than its nine columns; the table is
// made wherever such a record stands.
TEST_F(ExportDbfTest, ABigFileBeforeTheOthersStillGivesTheTable) {
  WriteCatalog("DATA/TAPES", Record("HUGE.IMG ", 2147483647, "disk image", 1) + kRecords, kTitles);
  ExportDbf();
  std::vector<Row> rows = {{"HUGE.IMG", "2147483647", "disk image", "Short"}};
  rows.insert(rows.end(), kRows.begin(), kRows.end());
  EXPECT_EQ(ReadWithDbfread(sandbox_.Host("DATA/TAPES.DBF"), 10), rows) << machine::LastChildOutput();
}

}  // namespace
}  // namespace browse
