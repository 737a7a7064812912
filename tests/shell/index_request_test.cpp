// The command line of --find, --catalogs and --export: what each word sets, and the
// words refused with the reason the user reads.
#include <gtest/gtest.h>

#include <cstdlib>

#include "shell/index_request.h"

namespace shell {
namespace {

TEST(IndexRequest, ReadsPatternsOptionsAndForms) {
  const ParsedIndexRequest parsed = ParseIndexRequest(
      {"--find", "fstab", "--type", "d", "*.conf", "--larger", "4k", "--catalog", "CAT", "--tsv", "--", "--json"});
  ASSERT_EQ(parsed.error, "");
  const IndexRequest& request = parsed.request;
  ASSERT_EQ(request.patterns.size(), 3u);
  EXPECT_FALSE(request.patterns[0].glob);
  EXPECT_TRUE(request.patterns[1].glob);
  EXPECT_EQ(request.patterns[2].text, "--json");
  EXPECT_EQ(request.filters.type, 'd');
  EXPECT_EQ(request.filters.larger_than, 4096);
  EXPECT_EQ(request.catalog, "CAT");
  EXPECT_EQ(request.form, OutputForm::kTsv);

  const ParsedIndexRequest exported = ParseIndexRequest({"--export", "CAT", "--csv", "--dir", "/tmp/x"});
  EXPECT_EQ(exported.error, "");
  EXPECT_EQ(exported.request.action, IndexAction::kExport);
  EXPECT_EQ(exported.request.catalog, "CAT");
  EXPECT_EQ(exported.request.directory, "/tmp/x");
  EXPECT_EQ(exported.request.form, OutputForm::kCsv);
}

TEST(IndexRequest, RefusesWhatItCannotTake) {
  const struct {
    std::vector<std::string> words;
    std::string error;
  } cases[] = {
      {{"--find"}, "--find needs a pattern"},
      {{"--find", "x", "--type"}, "--type needs a value"},
      {{"--find", "x", "--type", "h"}, "--type takes f, d or l, not h"},
      {{"--find", "x", "--csv"}, "unknown option --csv"},
      {{"--find", "x", "-v"}, "unknown option -v"},
      {{"--catalogs", "extra"}, "unexpected word extra"},
      {{"--export", "--csv"}, "--export needs a catalog name"},
      {{"--export", "CAT"}, "--export needs --csv or --json"},
      {{"--export", "CAT", "--tsv"}, "unknown option --tsv"},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseIndexRequest(c.words).error, c.error) << c.words.back();
}

TEST(IndexRequest, DatesAreLocalTimeAndSizesTakeUnits) {
  setenv("TZ", "UTC", 1);
  const struct {
    const char* text;
    std::optional<int64_t> seconds;
  } dates[] = {
      {"2024-03-31", 1711843200},       {"2024-03-31 14:30", 1711895400}, {"2024-03-31T14:30:15", 1711895415},
      {"1970-01-01", 0},                {"2024-13-01", std::nullopt},     {"2024-3-31", std::nullopt},
      {"yesterday", std::nullopt},      {"2024-03-31 25:00", std::nullopt},
  };
  for (const auto& d : dates) EXPECT_EQ(ParseDate(d.text), d.seconds) << d.text;
  unsetenv("TZ");
  const struct {
    const char* text;
    std::optional<int64_t> bytes;
  } sizes[] = {
      {"0", 0}, {"1500", 1500}, {"4k", 4096}, {"2M", 2097152}, {"1G", 1073741824},
      {"", std::nullopt}, {"k", std::nullopt}, {"-1", std::nullopt}, {"1.5M", std::nullopt},
      {"9999999999999G", std::nullopt},
  };
  for (const auto& s : sizes) EXPECT_EQ(ParseSize(s.text), s.bytes) << s.text;
}

}  // namespace
}  // namespace shell
