// The interpreter's text rules, without any file: %-expansion, redirections, the
// command word, argument and parameter splitting, batch lines, wildcard names and
// printable output.
#include <gtest/gtest.h>

#include <map>

#include "companions/command/batch_file.h"
#include "companions/command/line_parser.h"
#include "companions/command/output.h"
#include "companions/command/parameters.h"
#include "companions/command/rename_pattern.h"

namespace command {
namespace {

std::optional<std::string> FakeVariable(std::string_view name) {
  static const std::map<std::string, std::string, std::less<>> kVariables = {{"TAPE", "/dev/st0"}, {"X", "1"}};
  const auto found = kVariables.find(name);
  if (found == kVariables.end()) return std::nullopt;
  return found->second;
}

TEST(ExpandBatchLine, ParametersVariablesAndPercentSigns) {
  const std::vector<std::string> arguments = {"RUN.BAT", "one", "two"};
  const struct {
    std::string_view line;
    std::string_view expected;
  } cases[] = {
      {"ECHO %1 %2", "ECHO one two"},
      {"ECHO %0", "ECHO RUN.BAT"},
      {"ECHO [%3][%9]", "ECHO [][]"},
      {"ECHO 100%%", "ECHO 100%"},
      {"ECHO %tape% %X%", "ECHO /dev/st0 1"},
      {"ECHO [%UNSET%]", "ECHO []"},
      {"ECHO 50% off", "ECHO 50 off"},
      {"ECHO end%", "ECHO end"},
      {"COPY TAPEDIR.TXT+TAPETMP.111 TAPEDIR.TXT", "COPY TAPEDIR.TXT+TAPETMP.111 TAPEDIR.TXT"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ExpandBatchLine(c.line, arguments, FakeVariable), c.expected) << c.line;
  }
}

TEST(SplitRedirections, TargetsAreTakenOutOfTheLine) {
  const struct {
    std::string_view line;
    std::string_view command, input, output;
    bool append;
  } cases[] = {
      {"TAPE.EXE search *.* /s /p >> TAPETMP.111", "TAPE.EXE search *.* /s /p ", "", "TAPETMP.111", true},
      {R"(TAPE.EXE search \*.* /p /v=3 /l="" > TAPETMP.111)", R"(TAPE.EXE search \*.* /p /v=3 /l="" )", "", "TAPETMP.111",
       false},
      {"copy A:\\NAME > Nul", "copy A:\\NAME ", "", "Nul", false},
      {"ECHO x>F.TXT", "ECHO x", "", "F.TXT", false},
      {"SORT <IN.TXT >OUT.TXT", "SORT  ", "IN.TXT", "OUT.TXT", false},
      {"ECHO a > ONE > TWO", "ECHO a  ", "", "TWO", false},
      {"ECHO \"a > b\"", "ECHO \"a > b\"", "", "", false},
      {"ECHO x > \"MY FILE\"", "ECHO x ", "", "MY FILE", false},
      {"ECHO plain", "ECHO plain", "", "", false},
  };
  for (const auto& c : cases) {
    const auto parsed = SplitRedirections(c.line);
    ASSERT_TRUE(parsed) << c.line;
    EXPECT_EQ(parsed->command, c.command) << c.line;
    EXPECT_EQ(parsed->input, c.input) << c.line;
    EXPECT_EQ(parsed->output, c.output) << c.line;
    EXPECT_EQ(parsed->append, c.append) << c.line;
  }
}

TEST(SplitRedirections, SyntaxErrors) {
  for (const std::string_view line : {"ECHO x >", "ECHO x >> ", "SORT <", "DIR | MORE", "ECHO \"open", "ECHO x > \"F"}) {
    EXPECT_FALSE(SplitRedirections(line)) << line;
  }
}

TEST(SplitCommandWord, InternalNamesEndAtDelimiters) {
  const std::vector<std::string_view> names = {"ECHO", "CD", "COPY", "REN", "RENAME", "DEL"};
  const struct {
    std::string_view text;
    std::string_view name, tail;
    bool internal;
  } cases[] = {
      {"echo hi", "ECHO", " hi", true},
      {"ECHO.", "ECHO", ".", true},
      {"cd..", "CD", "..", true},
      {"CD\\TAPE", "CD", "\\TAPE", true},
      {"  Copy A B", "COPY", " A B", true},
      {"rename A B", "RENAME", " A B", true},
      {"ECHOES x", "ECHOES", " x", false},
      {"TAPE.EXE search *.*", "TAPE.EXE", " search *.*", false},
      {"kelbobl.COM", "kelbobl.COM", "", false},
      {"C:", "C:", "", false},
  };
  for (const auto& c : cases) {
    const CommandWord word = SplitCommandWord(c.text, names);
    EXPECT_EQ(word.name, c.name) << c.text;
    EXPECT_EQ(word.tail, c.tail) << c.text;
    EXPECT_EQ(word.internal, c.internal) << c.text;
  }
}

TEST(SplitArguments, BlanksSeparateAndQuotesGroup) {
  using Args = std::vector<std::string>;
  EXPECT_EQ(SplitArguments(R"( search \*.* /p /v=3 /l="" )"), (Args{"search", "\\*.*", "/p", "/v=3", "/l="}));
  EXPECT_EQ(SplitArguments("\t\"two words\"  x"), (Args{"two words", "x"}));
  EXPECT_EQ(SplitArguments("\"\""), (Args{""}));
  EXPECT_EQ(SplitArguments("a,b;c=d e", kBatchSeparators), (Args{"a", "b", "c", "d", "e"}));
  EXPECT_TRUE(SplitArguments("   ").empty());
}

TEST(SplitBatchLines, LineEndsEndOfFileAndLongLines) {
  const std::string text = "@ECHO OFF\r\nCLS\nECHO a\rECHO b\r\n\r\nlast\x1aREM after end of file\r\n";
  const std::vector<uint8_t> bytes(text.begin(), text.end());
  EXPECT_EQ(SplitBatchLines(bytes), (std::vector<std::string>{"@ECHO OFF", "CLS", "ECHO a", "ECHO b", "", "last"}));

  const std::string long_line = "ECHO " + std::string(400, 'A') + "\r\nECHO next\r\n";
  const std::vector<std::string> lines = SplitBatchLines(std::vector<uint8_t>(long_line.begin(), long_line.end()));
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "ECHO " + std::string(250, 'A'));
  EXPECT_EQ(lines[1], "ECHO next");
}

TEST(ApplyNamePattern, WildcardsTakeTheOldNamesCharacters) {
  const struct {
    std::string_view pattern, name, expected;
  } cases[] = {
      {"*.BAK", "FOO.TXT", "FOO.BAK"},   {"*.*", "TAPEDIR.TXT", "TAPEDIR.TXT"}, {"NEW.*", "OLD.DTA", "NEW.DTA"},
      {"?X*.*", "ABC.TXT", "AXC.TXT"},   {"A?.TXT", "BCD.DOC", "AC.TXT"},        {"*.", "README.TXT", "README"},
      {"*", "NOEXT", "NOEXT"},           {"new.txt", "X.Y", "NEW.TXT"},         {"????????.??1", "TAPETMP.111", "TAPETMP.111"},
  };
  for (const auto& c : cases) EXPECT_EQ(ApplyNamePattern(c.pattern, c.name), c.expected) << c.pattern << " " << c.name;
}

// A parameter with a blank, a quote or a DOS separator in it is several words.
TEST(ReadParameters, SplitsAsDosDoesAndSetsSwitchesApart) {
  using Words = std::vector<std::string>;
  const struct {
    std::string_view tail;
    Words words, switches;
  } cases[] = {
      {R"( C:\bk ace\CMS\DATA\*.TXT)", {"C:\\bk", "ace\\CMS\\DATA\\*.TXT"}, {}},
      {R"( "C:\bk ace\X.TXT")", {"\"C:\\bk", "ace\\X.TXT\""}, {}},
      {" A,B;C=D\tE", {"A", "B", "C", "D", "E"}, {}},
      {"\\", {"\\"}, {}},
      {" *.TMP /p", {"*.TMP"}, {"/P"}},
      {" /home/ann/tape/DATA/*.TXT /-y /b", {"/home/ann/tape/DATA/*.TXT"}, {"/-Y", "/B"}},
      {" ,; ", {}, {}},
  };
  for (const auto& c : cases) {
    const Parameters parameters = ReadParameters(c.tail);
    EXPECT_EQ(parameters.words, c.words) << c.tail;
    EXPECT_EQ(parameters.switches, c.switches) << c.tail;
  }
}

TEST(PrintableText, ControlCodesFromOutsideBecomeQuestionMarks) {
  EXPECT_EQ(PrintableText("A\x1b]0;PWNED\x07.TXT"), "A?]0;PWNED?.TXT");
  EXPECT_EQ(PrintableText(std::string("\0\x7f\x9b\xe4", 4)), "??\x9b\xe4");
  EXPECT_EQ(PrintableText("line\r\n\tend"), "line\r\n\tend");
}

}  // namespace
}  // namespace command
