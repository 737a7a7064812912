#include "machine/dos/names.h"

#include <gtest/gtest.h>

namespace machine::dos {
namespace {

struct MatchCase {
  const char* pattern;
  const char* name;
  bool matches;
};

TEST(WildcardMatch, FollowsTheEightPlusThreeRules) {
  const MatchCase cases[] = {
      {"*.*", "README.TXT", true},
      {"*.*", "README", true},        // "*.*" takes names without an extension
      {"*.*", ".", true},
      {"*", "README", true},
      {"*", "README.TXT", false},     // "*" alone stays in the name part
      {"*.", "README", true},
      {"*.", "README.TXT", false},
      {"*.TXT", "readme.txt", true},  // without regard to case
      {"*.TXT", "README.TX", false},
      {"*.T*", "README.TX", true},
      {"A*.DTA", "ABC.DTA", true},
      {"A*.DTA", "BA.DTA", false},
      {"A*B.DTA", "AXXB.DTA", true},  // everything after "*" in its part is ignored
      {"?.TXT", "A.TXT", true},
      {"??.TXT", "A.TXT", true},      // "?" also matches the blank padding
      {"?.TXT", "AB.TXT", false},
      {"TAPE????.111", "TAPETMP.111", true},
      {"TAPETMP.???", "TAPETMP", true},
      {"TAPETMP.???", "TAPETMP.1", true},
      {"ABCDEFGHIJ.TXT", "ABCDEFGH.TXT", true},  // a long pattern is cut to 8 + 3
      {"DATA", "DATA", true},
      {"DATA", "DATA.DTA", false},
      {"CONFIG.SYS", "CONFIG.SYT", false},
  };
  for (const MatchCase& c : cases) {
    EXPECT_EQ(WildcardMatch(c.pattern, c.name), c.matches) << c.pattern << " vs " << c.name;
  }
}

TEST(IsValidShortName, AcceptsOnlyEightPlusThreeNamesOfFileNameCharacters) {
  const std::pair<const char*, bool> cases[] = {
      {"README.TXT", true},   {"readme.txt", true},   {"A", true},
      {"ABCDEFGH.ABC", true}, {"ABCDEFGHI", false},   {"A.ABCD", false},
      {".", true},            {"..", true},           {".profile", false},
      {"A.B.C", false},       {"A B", false},         {"A+B", false},
      {"ABC.", false},        {"", false},            {"$X~1!.{}", true},
      {"\x80\xE1.TXT", true}, {"A*.TXT", false},      {"A?", false},
  };
  for (const auto& [name, valid] : cases) EXPECT_EQ(IsValidShortName(name), valid) << name;
}

TEST(ShortNameFor, UpperCasesAndCutsAsDosDoes) {
  const std::pair<const char*, const char*> cases[] = {
      {"readme.txt", "README.TXT"},
      {"LongFileName.text", "LONGFILE.TEX"},
      {"verylongname", "VERYLONG"},
      {"abc.", "ABC"},
      {".", "."},
      {"..", ".."},
      {"x~1.$$$", "X~1.$$$"},
      {"TAPEBACKUP", "TAPEBACK"},
      {"TapeBackup.Catalog", "TAPEBACK.CAT"},
      {"ABCDEFGHI.ABCD", "ABCDEFGH.ABC"},
      {"\xE4nderungen.txt", "\xE4NDERUNG.TXT"},  // code page bytes are kept as they are
  };
  for (const auto& [component, expected] : cases) {
    Outcome<std::string> result = ShortNameFor(component);
    ASSERT_TRUE(result.ok()) << component;
    EXPECT_EQ(result.value, expected) << component;
  }
}

TEST(ShortNameFor, RefusesForbiddenCharactersAsPathNotFound) {
  for (const char* component : {"a+b", "a b", "a;b", "a<b", "a>b", "a|b", "a\"b", "a/b", "a]", "a.b.c",
                                ".profile", "...", "*.txt", "what?", "a[1]", "a=b", "a,b", "\x01x", "x\x1F",
                                "", "LONGNAME X.TXT", "A.TX+"}) {
    EXPECT_EQ(ShortNameFor(component).error, Error::PathNotFound) << component;
  }
}

TEST(IsValidPattern, TakesWildcardsWhereANameCouldStand) {
  const std::pair<const char*, bool> cases[] = {
      {"*.*", true},   {"*", true},      {"*.", true},      {"??????~1.*", true}, {"TAPE????.111", true},
      {".", true},     {"..", true},     {"A B*", false},   {"*.*.*", false},     {"A+*", false},
      {"[A]*", false}, {".*", false},    {"*;*", false},
  };
  for (const auto& [pattern, valid] : cases) EXPECT_EQ(IsValidPattern(pattern), valid) << pattern;
}

TEST(UpperAscii, FoldsOnlyAsciiLetters) {
  EXPECT_EQ(UpperAscii("abc-xyz_09\xE4"), "ABC-XYZ_09\xE4");
}

}  // namespace
}  // namespace machine::dos
