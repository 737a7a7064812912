#include "browse/search_match.h"

#include <gtest/gtest.h>

namespace {

struct MatchCase {
  const char* text;
  const char* wanted;
  bool found;
};

TEST(ContainsIgnoringCase, FollowsTheSearchRules) {
  const MatchCase cases[] = {
      {"README.TXT ", "txt", true},
      {"TXTFILE.DOC ", "TXT", true},
      {"README.TXT ", "*.TXT", false},
      {"A*.TXT ", "*.TXT", true},
      {"FILE?.DOC ", "?", true},
      {"FILE1.DOC ", "?", false},
      {"CONFIG.SYS ", "config.sys ", true},  // the ending blank counts
      {"AUTOEXEC.BAT", "autoexec.bat ", false},
      {"ANYTHING ", "", false},
      {"\x81" "BER ", "\x9A", false},  // only a-z fold
      {"@[.TXT ", "`{", false},          // nor the neighbours of A-Z
      {"mixed.txt", "XED.T", true},
      {"AAAB.TXT ", "aab", true},  // a false start just before the match
      {"REPORT.DA", "REPORT.DAT", false},
  };
  for (const MatchCase& c : cases) {
    EXPECT_EQ(browse::ContainsIgnoringCase(c.text, c.wanted), c.found) << c.text << "/" << c.wanted;
  }
}

}  // namespace
