// The patterns of --find: parts matched in either case, globs over the whole path,
// and the trigrams the text index is asked for, which every match must hold.
#include <gtest/gtest.h>

#include "index/store/pattern.h"

namespace index_store {
namespace {

TEST(Pattern, PartsAndGlobsMatchAsTheyShould) {
  const struct {
    std::string_view pattern;
    std::string_view text;
    bool matches;
  } cases[] = {
      {"fstab", "/etc/fstab", true},
      {"FSTAB", "/etc/fstab", true},
      {"/etc/fs", "/etc/fstab", true},
      {"etc/fstab", "/old/etc/fstab.bak", true},
      {"fstab", "/etc/fs/tab", false},
      {"\xc3\x89t\xc3\xa9", "/\xc3\xa9t\xc3\xa9", false},  // only ASCII letters fold
      {"*.conf", "/etc/x.conf", true},
      {"*.conf", "/etc/x.conf.bak", false},
      {"*.CONF", "/etc/x.conf", false},
      {"etc/*/fstab", "/etc/a/b/fstab", true},
      {"/etc/*/fstab", "/etc/a/fstab", true},
      {"etc/*", "/usr/etc/x", false},
      {"?tc", "/etc", true},
      {"[ef]tc/x", "/ftc/x", true},
      {"[!e]tc", "/etc", false},
      {"a\\*b", "/a*b", true},
      {"a\\*b", "/axb", false},
      {"[", "/[", true},  // an unclosed bracket is itself
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Matches(ParsePattern(c.pattern), c.text), c.matches) << c.pattern << " on " << c.text;
  }
  // The bracket makes this a glob although it is never closed; a backslash before an ordinary
  // letter doesn't.
  EXPECT_TRUE(ParsePattern("a[b").glob);
  EXPECT_FALSE(ParsePattern("a\\b").glob);
}

// Trigrams count characters, not bytes: "é" is one character of two bytes. A wildcard or an
// invalid byte ends a run, and a run under three characters gives nothing, so "ab*cd?ef[ghi]jk"
// has none. Repeats are listed once, in order of first appearance.
TEST(Pattern, TrigramsAreThoseOfThePlainRunsAndNothingAWildcardStandsFor) {
  const struct {
    std::vector<std::string_view> patterns;
    std::vector<std::string> trigrams;
  } cases[] = {
      {{"fstab"}, {"fst", "sta", "tab"}},
      {{"fst"}, {"fst"}},
      {{"fs"}, {}},
      {{"abcdef"}, {"abc", "bcd", "cde", "def"}},
      {{"etc/*.conf"}, {"etc", "tc/", ".co", "con", "onf"}},
      {{"ab*cd?ef[ghi]jk"}, {}},
      {{"caf\xc3\xa9s"}, {"caf", "af\xc3\xa9", "f\xc3\xa9s"}},
      {{"ab\xe9xyz"}, {"xyz"}},
      {{"fstab", "fstab", "etc"}, {"fst", "sta", "tab", "etc"}},
      {{"a\\*bc"}, {"a*b", "*bc"}},
  };
  for (const auto& c : cases) {
    std::vector<Pattern> patterns;
    for (std::string_view p : c.patterns) patterns.push_back(ParsePattern(p));
    EXPECT_EQ(RequiredTrigrams(patterns), c.trigrams) << c.patterns.front();
  }
  // A quote inside a trigram is doubled, as an FTS5 string needs; with no trigrams the query is
  // empty.
  EXPECT_EQ(TrigramQuery({"ab\"", "cde"}), "\"ab\"\"\" AND \"cde\"");
  EXPECT_EQ(TrigramQuery({}), "");
}

}  // namespace
}  // namespace index_store
