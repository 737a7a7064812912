// The pieces of the listing that the end-to-end runs cannot reach easily: aliases
// that stay whatever is beside them, repeated members, long and non-ASCII titles, huge sizes, the
// command-line forms and the host text of the messages.
#include <gtest/gtest.h>

#include "companions/tape/command_line.h"
#include "companions/tape/listing_lines.h"
#include "companions/tape/short_names.h"
#include "companions/terminal_text/printable_text.h"

namespace {

using tape::ShortNamesOfDirectory;

TEST(ShortNames, OfOneDirectory) {
  struct Case {
    std::string what;
    std::vector<std::string> names;
    std::vector<std::string> short_names;
  };
  const std::vector<Case> cases = {
      {"plain names in upper case", {"readme.txt", "A.B", "NOEXT"}, {"README.TXT", "A.B", "NOEXT"}},
      {"the same member twice keeps one name", {"Long Name.txt", "Long Name.txt", "a.txt", "a.txt"},
       {"LON~D229.TXT", "LON~D229.TXT", "A.TXT", "A.TXT"}},
      {"a second spelling of a short name gets an alias", {"Read.Me", "READ.ME"}, {"READ.ME", "REA~5468.ME"}},
      {"a real name is never taken by an alias", {"Long Name.txt", "LON~D229.TXT"}, {"LON~D22A.TXT", "LON~D229.TXT"}},
      {"the last extension, cut to three", {"x.tar.gzip", "name.html"}, {"XTA~42FA.GZI", "NAM~F1BD.HTM"}},
      {"nothing usable left", {"\xE6\x97\xA5\xE6\x9C\xAC.txt", "...", " "}, {"__~911F.TXT", "_~132A", "_~17D4"}},
  };
  for (const Case& c : cases) EXPECT_EQ(ShortNamesOfDirectory(c.names), c.short_names) << c.what;
}

// A file is logged under one name from every volume and tape, whatever shares its
// directory there, so that its catalog record and its description stay its own.
TEST(ShortNames, AMemberKeepsItsAliasWhateverIsBesideIt) {
  std::vector<std::string> names;
  for (int i = 0; i < 120; ++i) names.push_back("Photograph " + std::to_string(i) + ".jpeg");
  const auto short_names = ShortNamesOfDirectory(names);
  for (int i : {0, 9, 119}) {
    EXPECT_EQ(ShortNamesOfDirectory(std::vector<std::string>{names[i]})[0], short_names[i]) << names[i];
  }
  for (const auto& name : short_names) EXPECT_TRUE(tape::IsPlainShortName(name)) << name;
}

TEST(ListingLines, TitlesAreOneSafeLine) {
  EXPECT_EQ(tape::TitleLine("Backup 1"), "Volume title: Backup 1");
  EXPECT_EQ(tape::TitleLine("line\r\nbreak\x7F"), "Volume title: line??break?");
  EXPECT_EQ(tape::TitleLine("M\xC3\xA4rz \xE2\x82\xAC"), "Volume title: M\x84rz ?");  // UTF-8 to code page 437
  EXPECT_EQ(tape::TitleLine("M\x84rz"), "Volume title: M\x84rz");                    // already code page 437
  EXPECT_EQ(tape::TitleLine("\xC2\x9B" "2J"), "Volume title: ?2J");  // a C1 control has no code page 437 letter
  // The console's own glyphs, § (15h) and the micro sign for Greek mu (E6h), but never a
  // byte that DOS would act on: ← is ESC, ◙ line feed, ♪ carriage return, → end of file.
  EXPECT_EQ(tape::TitleLine("Budget \xC2\xA7 4 \xCE\xBCs"), "Volume title: Budget \x15 4 \xE6s");
  EXPECT_EQ(tape::TitleLine("\xE2\x86\x90\xE2\x97\x99\xE2\x99\xAA\xE2\x86\x92"), "Volume title: ????");
  EXPECT_EQ(tape::TitleLine(std::string(1000, 'T')).size(), 255u);
}

TEST(MessageText, KeepsHostCharactersButNoControls) {
  struct Case {
    std::string what;
    std::string text;
    std::string printable;
  };
  const std::vector<Case> cases = {
      {"a title sequence", "\x1B]0;PWNED\x07 name", "?]0;PWNED? name"},
      {"C0, NUL and DEL", std::string("a\tb\0c\x7F\r\n", 8), "a?b?c???"},
      {"UTF-8 letters", "Caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x93\xBC \xC2\xA0", "Caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x93\xBC \xC2\xA0"},
      {"C1 controls in UTF-8", "\xC2\x9B" "2J \xC2\x85 \xC2\x9D", "?2J ? ?"},
      {"single bytes that are no UTF-8", "\x9B" "2J \xE9t\xE9", "?2J ?t?"},
      {"overlong forms of C1 and ESC", "\xE0\x82\x9B \xC0\x9B \xC1\x9B", "??? ?? ??"},
      {"surrogates and past U+10FFFF", "\xED\xA0\x80 \xF4\x90\x80\x80 \xF8\x88\x80\x80\x80", "??? ???? ?????"},
      {"a character cut off at the end", "end\xE2\x82", "end??"},
  };
  for (const Case& c : cases) EXPECT_EQ(companions::PrintableHostText(c.text), c.printable) << c.what;
}

TEST(ListingLines, SizesFillTheirColumns) {
  const std::time_t when = 0;
  struct Case {
    uint64_t size;
    std::string columns;  // 14-26
  };
  const std::vector<Case> cases = {
      {0, "            0"},           {999, "          999"},           {1000, "        1,000"},
      {4294967295, "4,294,967,295"}, {9999999999, "9,999,999,999"},   {10000000000, "9,999,999,999"},
      {12345678901, "9,999,999,999"}, {uint64_t{1} << 62, "9,999,999,999"}, {UINT64_MAX, "9,999,999,999"},
  };
  for (const Case& c : cases) {
    setenv("TZ", "UTC", 1);
    const std::string line = tape::FileLine("A.B", c.size, when);
    EXPECT_EQ(line.substr(13, 13), c.columns) << c.size;
    EXPECT_EQ(line.substr(26), "  01-01-70  12:00a") << c.size;
  }
}

TEST(CommandLine, Forms) {
  struct Case {
    std::vector<std::string> args;
    bool all;
    uint32_t volume;
    std::string pattern;
    std::vector<std::string> directory;
  };
  const std::vector<Case> cases = {
      {{"search", "*.*", "/s", "/p"}, true, 1, "*.*", {}},
      {{"search", "\\*.*", "/p", "/v=3", "/l=\"\""}, false, 3, "*.*", {}},
      {{"Search", "*.TXT", "/S/P"}, true, 1, "*.TXT", {}},
      {{"search", "\\dos\\util\\*.exe", "/V=12"}, false, 12, "*.exe", {"DOS", "UTIL"}},
      {{"search", "x.*", "/l=C:/LOG/S.TXT"}, false, 1, "x.*", {}},
      {{"search", "*.*", "/s", "/v=2"}, false, 2, "*.*", {}},
  };
  for (const Case& c : cases) {
    const auto parsed = tape::ParseCommandLine(c.args);
    EXPECT_EQ(parsed.error, "") << c.args[1];
    EXPECT_EQ(tape::SearchesAllVolumes(parsed.request), c.all) << c.args[1];
    EXPECT_EQ(tape::SearchedVolume(parsed.request), c.volume) << c.args[1];
    EXPECT_EQ(parsed.request.pattern, c.pattern);
    EXPECT_EQ(parsed.request.directory, c.directory);
  }
  for (const auto& bad : std::vector<std::vector<std::string>>{
           {}, {"search"}, {"search", "*.*", "/v="}, {"search", "*.*", "/v=x"}, {"search", "a", "b"}}) {
    EXPECT_NE(tape::ParseCommandLine(bad).error, "");
  }
}

}  // namespace
