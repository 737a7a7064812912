// DBFCONV.EXE run as a child process on export texts; the tables it writes are read
// back with two independent readers (dbfread and shapelib's dbfdump).
#include <gtest/gtest.h>

#include "tests/companions/tape/program_run.h"

namespace {

namespace fs = std::filesystem;
using companions_test::ControlBytes;
using companions_test::FileText;
using companions_test::Quoted;
using companions_test::RunProgram;
using companions_test::TempDirectory;
using companions_test::WriteFile;

const std::string kConverter = VAULTIX_BUILD_DIR "/dos/DBFCONV.EXE";
const std::string kFieldList =
    "FILE       C 12 0\r\nSIZE       C  9 0\r\nDESC       C 32 0\r\nVOLUME     C 23 0\r\nSTOP\r\n";
const std::vector<std::size_t> kWidths = {12, 9, 32, 23};
const std::vector<std::string> kFieldNames = {"FILE", "SIZE", "DESC", "VOLUME"};

using Records = std::vector<std::vector<std::string>>;

std::string Padded(std::string text, std::size_t width) {
  if (text.size() < width) text.resize(width, ' ');
  return text;
}

// A data line as the catalog writes it: a value too long for its column written
// whole, the last column not padded.
std::string DataLine(const std::vector<std::string>& values) {
  return Padded(values[0], 12) + " " + Padded(values[1], 9) + " " + Padded(values[2], 32) + " " + values[3];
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

// Records as dbfread decodes them in code page 437 (trailing blanks stripped),
// given back as code page 437 bytes.
Records ReadWithDbfread(const fs::path& table) {
  const std::string script =
      "import sys, dbfread\n"
      "t = dbfread.DBF(sys.argv[1], encoding='cp437', char_decode_errors='strict')\n"
      "assert [f.name for f in t.fields] == ['FILE', 'SIZE', 'DESC', 'VOLUME']\n"
      "assert [f.length for f in t.fields] == [12, 9, 32, 23]\n"
      "for r in t: sys.stdout.buffer.write(('\\x1f'.join(r.values()) + '\\n').encode('cp437'))\n";
  const TempDirectory temp;
  const auto run = RunProgram(temp.path(), "", "/usr/bin/python3", {"-c", script, table.string()});
  EXPECT_EQ(run.exit_code, 0) << run.err;
  Records records;
  for (const std::string& line : Split(run.out, '\n')) records.push_back(Split(line + "\x1f", '\x1f'));
  return records;
}

// Records as shapelib's dbfdump shows them raw: every value padded to its width.
Records ReadWithDbfdump(const fs::path& table) {
  const TempDirectory temp;
  const auto run = RunProgram(temp.path(), "", "dbfdump", {"-r", "-m", table.string()});
  EXPECT_EQ(run.exit_code, 0) << run.err;
  Records records;
  for (const std::string& line : Split(run.out, '\n')) {
    if (line.starts_with("Record:")) {
      records.emplace_back();
      continue;
    }
    const std::size_t colon = line.find(": ");
    if (colon == std::string::npos || records.empty()) continue;
    EXPECT_EQ(line.substr(0, colon), kFieldNames[records.back().size()]);
    records.back().push_back(line.substr(colon + 2));
  }
  return records;
}

class DbfConverter : public ::testing::Test {
 protected:
  fs::path Table() const { return temp_.path() / "DATA" / "TAPES.DBF"; }

  companions_test::ProgramRun Convert(const std::string& text) {
    WriteFile(temp_.path() / "DATA" / "TAPES.TXT", text);
    return RunProgram(temp_.path(), "", kConverter, {"DATA\\TAPES.TXT", "DATA\\TAPES.DBF"});
  }

  void ExpectTable(const Records& records) {
    Records stripped;
    Records padded;
    for (const auto& record : records) {
      stripped.emplace_back();
      padded.emplace_back();
      for (std::size_t i = 0; i < record.size(); ++i) {
        stripped.back().push_back(record[i].substr(0, record[i].find_last_not_of(' ') + 1));
        padded.back().push_back(Padded(record[i], kWidths[i]));
      }
    }
    EXPECT_EQ(ReadWithDbfread(Table()), stripped);
    EXPECT_EQ(ReadWithDbfdump(Table()), padded);
    const std::string bytes = FileText(Table());
    ASSERT_GT(bytes.size(), 32u);
    EXPECT_EQ(bytes[0], '\x03') << "dBASE III without memo";
    EXPECT_EQ(bytes[29], '\x01') << "code page 437 mark";
  }

  std::vector<std::string> DataDirectory() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(temp_.path() / "DATA")) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }

  TempDirectory temp_;
};

TEST_F(DbfConverter, EveryFieldOfEveryRecordArrives) {
  const Records records = {
      {"AUTOEXEC.BAT", "1234", "Start-up file", "Weekly backup, volume 1"},  // a full line
      {"CONFIG.SYS", "512", "", "Short"},
      {"M\x81SIK.DAT", "987654321", "Gr\x81\xE1" "e \xAB\xBB \x9B" + std::string(22, '*'), "Volume 1"},
      {"A.B", "0", "", ""},
  };
  std::string text = kFieldList;
  for (const auto& record : records) text += DataLine(record) + "\r\n";
  const auto run = Convert(text);
  ASSERT_EQ(run.exit_code, 0) << run.err;
  ExpectTable(records);
  EXPECT_EQ(DataDirectory(), (std::vector<std::string>{"TAPES.DBF", "TAPES.TXT"}));
}

// A size of ten digits (or a negative one of eleven, from a catalog whose sizes
// wrapped) is written whole and pushes the rest of its own line to the right; the
// SIZE field widens to hold it, wherever that line stands among the others.
TEST_F(DbfConverter, ASizeTooLongForItsColumnWidensTheFieldWhereverItsLineStands) {
  const std::vector<std::string> small = {"SMALL.DAT", "5", "small", "Volume 1"};
  const std::vector<std::string> full = {"FULL.DAT", "999999999", std::string(32, 'd'), std::string(23, 'v')};
  const std::vector<std::string> huge = {"HUGE.DAT", "2147483647", "a big file", "Volume 2"};
  const std::vector<std::string> wrapped = {"WRAPPED.DAT", "-1073741824", std::string(32, 'w'), "Volume 3"};
  struct Case {
    std::string what;
    Records records;
    std::size_t size_width;
  };
  const std::vector<Case> cases = {
      {"big first", {huge, small, full}, 10},
      {"big in the middle", {small, huge, full}, 10},
      {"big last", {small, full, huge}, 10},
      {"two big ones apart", {wrapped, small, huge, full}, 11},
  };
  const std::string script =
      "import sys, dbfread\n"
      "t = dbfread.DBF(sys.argv[1], encoding='cp437')\n"
      "print([f.length for f in t.fields])\n"
      "for r in t: print('|'.join(r.values()))\n";
  for (const Case& c : cases) {
    std::string text = kFieldList;
    std::string expected = "[12, " + std::to_string(c.size_width) + ", 32, 23]\n";
    for (const auto& record : c.records) {
      text += DataLine(record) + "\r\n";
      expected += record[0] + "|" + record[1] + "|" + record[2] + "|" + record[3] + "\n";
    }
    const auto run = Convert(text);
    ASSERT_EQ(run.exit_code, 0) << c.what << ": " << run.err;
    const TempDirectory temp;
    const auto read = RunProgram(temp.path(), "", "/usr/bin/python3", {"-c", script, Table().string()});
    EXPECT_EQ(read.out, expected) << c.what << ": " << read.err;
  }
}

TEST_F(DbfConverter, LinesEndingEarlyLeaveTheirLastFieldsBlank) {
  const auto run = Convert(kFieldList + "SHORT.TXT    77        A description\r\nNAME.EXT     5\r\nX.Y\n");
  ASSERT_EQ(run.exit_code, 0) << run.err;
  ExpectTable({{"SHORT.TXT", "77", "A description", ""}, {"NAME.EXT", "5", "", ""}, {"X.Y", "", "", ""}});
}

TEST_F(DbfConverter, EmptyCatalogGivesATableWithoutRecords) {
  ASSERT_EQ(Convert(kFieldList).exit_code, 0);
  ExpectTable({});
}

TEST_F(DbfConverter, SecondExportReplacesTheTable) {
  ASSERT_EQ(Convert(kFieldList + DataLine({"OLD.TXT", "1", "", "Old"}) + "\r\n").exit_code, 0);
  ASSERT_EQ(Convert(kFieldList + DataLine({"NEW.TXT", "2", "", "New"}) + "\r\n").exit_code, 0);
  ExpectTable({{"NEW.TXT", "2", "", "New"}});
}

// The messages name paths given on the command line and names from the text: their
// control characters are shown as "?".
TEST_F(DbfConverter, MessagesCarryNoControlCharacters) {
  struct Case {
    std::string what;
    std::string text;
    std::string err;
  };
  const std::vector<Case> cases = {
      {"a field name", "\x1B]0;PWNED\x07 C 12 0\r\nSTOP\r\n",
       "DBFCONV: DATA\\TAPES.TXT: line 1: bad field name \"?]0;PWNED?\"\n"},
      {"a field type", "FILE       \x9B 12 0\r\nSTOP\r\n",
       "DBFCONV: DATA\\TAPES.TXT: line 1: field type ? is not a character field\n"},
  };
  for (const Case& c : cases) {
    const auto run = Convert(c.text);
    EXPECT_EQ(run.exit_code, 1) << c.what;
    EXPECT_EQ(run.err, c.err) << c.what;
  }
  const auto missing = RunProgram(temp_.path(), "", kConverter, {"\x1B]0;PWNED\x07.TXT", "T.DBF"});
  EXPECT_EQ(missing.exit_code, 1);
  EXPECT_NE(missing.err.find("?]0;PWNED?.TXT"), std::string::npos) << missing.err;
  EXPECT_EQ(ControlBytes(missing.err), "");
}

TEST_F(DbfConverter, BadInputGivesNoTableAndExitCodeOne) {
  const std::string good_line = DataLine({"A.B", "1", "", "V"}) + "\r\n";
  struct Case {
    std::string what;
    std::string text;
  };
  const std::vector<Case> cases = {
      {"no STOP line", "FILE       C 12 0\r\nSIZE       C  9 0\r\n"},
      {"empty file", ""},
      {"no fields", "STOP\r\n" + good_line},
      {"field line in the wrong columns", "FILE C 12 0\r\nSTOP\r\n"},
      {"width not a number", "FILE       C xx 0\r\nSTOP\r\n"},
      {"numeric field", "FILE       N 12 0\r\nSTOP\r\n"},
      {"field name too long", "FILENAMETOO C 12 0\r\nSTOP\r\n"},
      {"line longer than a record", kFieldList + good_line + DataLine({"A.B", "1", "", std::string(24, 'v')}) + "\r\n"},
      {"no blank between columns", kFieldList + "ABCDEFGHIJKLMNOP\r\n"},
      {"a number wider than a table field holds", kFieldList + "A.B          " + std::string(300, '9') + "\r\n"},
  };
  for (const Case& c : cases) {
    const auto run = Convert(c.text);
    EXPECT_EQ(run.exit_code, 1) << c.what;
    EXPECT_NE(run.err, "") << c.what;
    EXPECT_EQ(DataDirectory(), std::vector<std::string>{"TAPES.TXT"}) << c.what;
  }
  fs::remove(temp_.path() / "DATA" / "TAPES.TXT");
  const auto missing = RunProgram(temp_.path(), "", kConverter, {"DATA\\TAPES.TXT", "DATA\\TAPES.DBF"});
  EXPECT_EQ(missing.exit_code, 1);
  EXPECT_NE(missing.err, "");
  EXPECT_TRUE(DataDirectory().empty());
  EXPECT_EQ(RunProgram(temp_.path(), "", kConverter, {"ONLY.TXT"}).exit_code, 1);
}

}  // namespace
