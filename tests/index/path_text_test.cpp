// The search text of a stored path and the form a path is shown in.
#include <gtest/gtest.h>

#include "index/store/path_text.h"

namespace index_store {
namespace {

// Checks two string conversions through tables of input and expected output. For searching,
// leading "." and "/" parts shrink to one slash and a trailing slash goes: ".//./etc/fstab"
// becomes "/etc/fstab". A "." further in stays, as in "a/./b", and so does the dot that begins
// ".bashrc".
TEST(PathText, SearchTextIsThePathBelowOneSlashWhateverTheArchiveStored) {
  const struct {
    std::string_view stored;
    std::string_view searched;
  } cases[] = {
      {"etc/fstab", "/etc/fstab"},    {"./etc/fstab", "/etc/fstab"}, {"/etc/fstab", "/etc/fstab"},
      {".//./etc/fstab", "/etc/fstab"}, {"etc/", "/etc"},             {"./", "/"},
      {".", "/"},                     {".bashrc", "/.bashrc"},       {"./.config/x", "/.config/x"},
      {"a/./b", "/a/./b"},
  };
  for (const auto& c : cases) EXPECT_EQ(SearchText(c.stored), c.searched) << c.stored;
}

// The bytes c2 9b are valid UTF-8 but encode a control character, so both are escaped. A backslash
// is doubled, which keeps a real one distinct from the start of an escape.
TEST(PathText, PrintableKeepsUtf8AndEscapesControlsInvalidBytesAndBackslashes) {
  const struct {
    std::string_view bytes;
    std::string_view shown;
  } cases[] = {
      {"with blank/Ünïcode.txt", "with blank/Ünïcode.txt"},
      {"tab\there", "tab\\x09here"},
      {"new\nline\r", "new\\x0aline\\x0d"},
      {"esc\x1b[2J", "esc\\x1b[2J"},
      {"del\x7f", "del\\x7f"},
      {"c1\xc2\x9b" "x", "c1\\xc2\\x9bx"},
      {"latin1 caf\xe9", "latin1 caf\\xe9"},
      {"cut \xe2\x82", "cut \\xe2\\x82"},
      {"overlong \xc0\xaf", "overlong \\xc0\\xaf"},
      {"surrogate \xed\xa0\x80", "surrogate \\xed\\xa0\\x80"},
      {"back\\slash", "back\\\\slash"},
      {"euro \xe2\x82\xac", "euro \xe2\x82\xac"},
      {std::string_view("nul\0", 4), "nul\\x00"},
  };
  for (const auto& c : cases) EXPECT_EQ(Printable(c.bytes), c.shown) << c.shown;
}

}  // namespace
}  // namespace index_store
