#include "machine/dos/short_alias.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace machine::dos {
namespace {

using Names = std::vector<std::string>;

// The aliases are saved in catalogs and configuration files: these exact names pin
// the hash they are made from.
TEST(ShortNamesOfDirectory, HostEntriesAsDosSeesThem) {
  struct Case {
    const char* what;
    Names names;
    Names short_names;
  };
  const Case cases[] = {
      {"spellings of one name", {"README", "Readme", "readme"}, {"README", "REA~7D45", "REA~D74B"}},
      {"hidden names lose their dot", {".bashrc", ".profile"}, {"BAS~D8B9", "PRO~D772"}},
      {"blanks dropped, refused characters replaced", {"My Documents", "a b+c.txt", "x[1].doc"},
       {"MYD~8295", "AB_~B4C1.TXT", "X_1~7654.DOC"}},
      {"each name its own alias", {"Annual report 2023.txt", "Annual report 2024.txt"},
       {"ANN~4DB6.TXT", "ANN~B130.TXT"}},
      {"an existing plain name is never taken", {"MYD~8295", "My Documents"}, {"MYD~8295", "MYD~8296"}},
      {"a UTF-8 name is no DOS name", {"caf\xC3\xA9"}, {"CAF~8D52"}},
      {"a pair shares its stem, another stem has its own",
       {"Backup 2018.DTA", "Backup 2019.DTA", "Backup 2019.IND"},
       {"BAC~2AA6.DTA", "BAC~ED27.DTA", "BAC~ED27.IND"}},
      {"an extension cut short counts", {"report.html", "report.htmx", "report.htm"},
       {"REP~11DE.HTM", "REP~29DC.HTM", "REPORT.HTM"}},
      {"the first spelling of a stem owns it", {"ABC.DTA", "abc.dta", "abc.ind"},
       {"ABC.DTA", "ABC~3DBC.DTA", "ABC~3DBC.IND"}},
      {"the same name again", {"Long name.txt", "x.txt", "Long name.txt"}, {"LON~4628.TXT", "X.TXT", "LON~4628.TXT"}},
  };
  for (const Case& c : cases) EXPECT_EQ(ShortNamesOfDirectory(c.names), c.short_names) << c.what;
}

// Whatever is added beside a name, its alias stays: a saved path keeps its entry.
TEST(ShortNamesOfDirectory, AnAliasDoesNotDependOnTheNamesBesideIt) {
  const Names alone = ShortNamesOfDirectory(Names{"Tape software B"});
  const Names beside = ShortNamesOfDirectory(
      Names{"Tape software", "Tape software A", "Tape software B", "Tape software C", "TAPESO~1", "tapesoftware"});
  EXPECT_EQ(beside[2], alone[0]);
}

// "Tape software 4" and "Tape software 141" hash alike: the second given takes the
// next number, for all of its extensions, and never the stem of another name.
TEST(ShortNamesOfDirectory, NamesWhoseAliasesMeetAreToldApart) {
  struct Case {
    const char* what;
    Names names;
    Names short_names;
  };
  const Case cases[] = {
      {"the first given keeps it", {"Tape software 4", "Tape software 141", "Tape software 141.DTA"},
       {"TAP~8619", "TAP~861A", "TAP~861A.DTA"}},
      {"in the other order", {"Tape software 141", "Tape software 4"}, {"TAP~8619", "TAP~861A"}},
      {"a plain name holds its stem for every extension", {"TAP~8619.IND", "Tape software 4.DTA"},
       {"TAP~8619.IND", "TAP~861A.DTA"}},
      {"another spelling of an extension", {"Tape software 4.DTA", "Tape software 4.dta", "Tape software 4.IND"},
       {"TAP~8619.DTA", "TAP~861A.DTA", "TAP~8619.IND"}},
  };
  for (const Case& c : cases) EXPECT_EQ(ShortNamesOfDirectory(c.names), c.short_names) << c.what;
}

// A directory of many names that share their first letters: every short name is a
// valid DOS name, and no two names share one.
TEST(ShortNamesOfDirectory, ManyNamesOfOnePrefixStayApartAndValid) {
  Names names;
  for (int i = 0; i < 100000; ++i) names.push_back("Tape software " + std::to_string(i) + ".text");
  const Names short_names = ShortNamesOfDirectory(names);
  std::vector<std::string> sorted = short_names;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end());
  for (const std::string& name : short_names) ASSERT_TRUE(IsPlainShortName(name)) << name;
}

}  // namespace
}  // namespace machine::dos
