#include "machine/dos/short_alias.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace machine::dos {
namespace {

// Host directories, listed in byte order, as DOS sees their entries.
TEST(ShortNamesOfDirectory, HostEntriesAsDosSeesThem) {
  struct Case {
    const char* what;
    std::vector<std::string> names;
    std::vector<std::string> short_names;
  };
  const Case cases[] = {
      {"spellings of one name", {"README", "Readme", "readme"}, {"README", "README~1", "README~2"}},
      {"hidden names lose their dot", {".bashrc", ".profile"}, {"BASHRC~1", "PROFIL~1"}},
      {"blanks dropped, refused characters replaced", {"My Documents", "a b+c.txt", "x[1].doc"},
       {"MYDOCU~1", "AB_C~1.TXT", "X_1_~1.DOC"}},
      {"numbered in the order given", {"Annual report 2023.txt", "Annual report 2024.txt"},
       {"ANNUAL~1.TXT", "ANNUAL~2.TXT"}},
      {"an existing plain name is never taken", {"MYDOCU~1", "My Documents"}, {"MYDOCU~1", "MYDOCU~2"}},
      {"a UTF-8 name is no DOS name", {"caf\xC3\xA9"}, {"CAF_~1"}},
  };
  for (const Case& c : cases) EXPECT_EQ(ShortNamesOfDirectory(c.names), c.short_names) << c.what;
}

}  // namespace
}  // namespace machine::dos
