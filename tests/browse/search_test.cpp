// The catalog search over a small hand-made catalog: the result file, the matching
// rules as typed, the failure messages and the remembered choice.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "browse/commands.h"
#include "catalog/current_catalog.h"
#include "machine/console/headless.h"
#include "machine/console/key_codes.h"
#include "tests/browse/catalog_bytes.h"
#include "tests/support/dos_sandbox.h"

namespace {

using browse_test::DataBytes;
using browse_test::IndexBytes;
using browse_test::kBar;
using browse_test::Record;
using machine::headless::AttributeAt;
using machine::headless::KeysExhausted;
using machine::headless::PendingKeys;
using machine::headless::QueueKey;
using machine::headless::QueueText;
using machine::headless::RowText;
using machine::headless::TextAt;

const std::string kLongTitle = "Quarterly archive of the accounts directory, second copy";

const std::string kData = DataBytes({
    Record("README.TXT ", 1500, "Read me FIRST", 0),
    Record("AUTOEXEC.BAT", 100, "", 1),
    Record("TXTFILE.DOC ", 12345678, "letters * and ?", 1),
    Record("A*.TXT ", 7, "", 0),
    Record("FILE?.DOC ", 9, "", 7),  // a volume past the index file
    Record("CONFIG.SYS ", 512, "read ME", 0),
});

std::string Line(const std::string& name, const std::string& size, const std::string& description,
                 const std::string& title) {
  return name + kBar + size + kBar + description + std::string(32 - description.size(), ' ') + kBar +
         title + "\r\n";
}

class SearchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    catalog::CurrentDataName = "DATA\\CAT";
    catalog::CommandLineParameter.clear();
    catalog::SearchChoice = 0;
    sandbox_.WriteFile("DATA/CAT.DTA", kData);
    sandbox_.WriteFile("DATA/CAT.IND", IndexBytes({"Monday", kLongTitle}));
  }
  void TearDown() override {
    catalog::CurrentDataName.clear();
    catalog::SearchChoice = 0;
  }

  // Types the search text, acknowledges "End of List" (every result here is short).
  std::string Search(void (*search)(), const std::string& typed) {
    QueueText(typed);
    QueueKey(machine::key::kEnter);
    QueueKey(machine::key::kEnter);
    search();
    EXPECT_EQ(PendingKeys(), 0u) << typed;
    return sandbox_.ReadFile("TAPESCH.TXT");
  }
  // The names of the result lines.
  std::vector<std::string> Names(void (*search)(), const std::string& typed) {
    const std::string result = Search(search, typed);
    std::vector<std::string> names;
    for (std::size_t at = 0; at < result.size(); at = result.find("\r\n", at) + 2) {
      names.push_back(result.substr(at, 12));
    }
    return names;
  }

  test_support::DosSandbox sandbox_;
};

TEST_F(SearchTest, ResultLinesHaveTheSearchColumnsAndTheWholeTitle) {
  EXPECT_EQ(Search(browse::SearchByName, "txt"),
            Line("README.TXT  ", "1500   ", "Read me FIRST", "Monday") +
                Line("TXTFILE.DOC ", "12345678", "letters * and ?", kLongTitle) +
                Line("A*.TXT      ", "7      ", "", "Monday"));
  EXPECT_EQ(Search(browse::SearchByName, "?"), Line("FILE?.DOC   ", "9      ", "", ""));
  // The viewer shows the first 79 characters of the long line.
  EXPECT_EQ(Search(browse::SearchByText, "LETTERS"), Line("TXTFILE.DOC ", "12345678", "letters * and ?", kLongTitle));
  EXPECT_EQ(RowText(1), ("TXTFILE.DOC " + kBar + "12345678" + kBar + "letters * and ?" + std::string(17, ' ') +
                         kBar + kLongTitle).substr(0, 79) + " ");
}

TEST_F(SearchTest, AnEarlierResultIsDeletedNotCutToZero) {
  const std::string earlier = Search(browse::SearchByName, "txt");
  std::filesystem::create_hard_link(sandbox_.Host("TAPESCH.TXT"), sandbox_.Host("EARLIER.TXT"));
  EXPECT_EQ(Search(browse::SearchByName, "?"), Line("FILE?.DOC   ", "9      ", "", ""));
  EXPECT_EQ(sandbox_.ReadFile("EARLIER.TXT"), earlier);  // a host link to it keeps what it held
}

TEST_F(SearchTest, MatchingRules) {
  using Names_ = std::vector<std::string>;
  const struct {
    void (*search)();
    const char* typed;
    Names_ names;
  } cases[] = {
      {browse::SearchByName, "txt", {"README.TXT  ", "TXTFILE.DOC ", "A*.TXT      "}},
      {browse::SearchByName, "*.TXT", {"A*.TXT      "}},
      {browse::SearchByName, "?", {"FILE?.DOC   "}},
      {browse::SearchByName, "config.sys ", {"CONFIG.SYS  "}},    // the ending blank counts
      {browse::SearchByName, "autoexec.batEXTRA TEXT", {"AUTOEXEC.BAT"}},  // cut to 12
      {browse::SearchByName, "README.TXT X", {}},                 // 12 characters, no name equal
      {browse::SearchByName, "", {}},
      {browse::SearchByText, "read me", {"README.TXT  ", "CONFIG.SYS  "}},
      {browse::SearchByText, "*", {"TXTFILE.DOC "}},
      {browse::SearchByText, "ME FIRST", {"README.TXT  "}},
      {browse::SearchByText, "", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(Names(c.search, c.typed), c.names) << c.typed;
}

TEST_F(SearchTest, DescriptionTextIsCutTo32Characters) {
  sandbox_.WriteFile("DATA/CAT.DTA", DataBytes({Record("LONG.TXT ", 1, std::string(32, 'd'), 0)}));
  EXPECT_EQ(Names(browse::SearchByText, std::string(32, 'D') + "more"), std::vector<std::string>{"LONG.TXT    "});
}

TEST_F(SearchTest, PromptBoxAndNoMatchScreen) {
  QueueText("abc");  // the script ends while the line is being typed
  EXPECT_THROW(browse::SearchByName(), KeysExhausted);
  EXPECT_EQ(TextAt(12, 7, 42), "Enter filename to find (NO Wildcards): abc");
  EXPECT_EQ(AttributeAt(12, 7), 0x1E);
  EXPECT_EQ(TextAt(11, 5, 1), "\xD5");  // single sides, double top and bottom
  EXPECT_EQ(TextAt(70, 9, 1), "\xBE");
  EXPECT_EQ(AttributeAt(11, 5), 0x1E);

  EXPECT_EQ(Search(browse::SearchByName, "nothing"), "");
  EXPECT_EQ(RowText(10), std::string(80, ' '));  // cleared, the viewer drew no row
  EXPECT_EQ(AttributeAt(40, 10), 0x1E);
  EXPECT_EQ(TextAt(60, 25, 8), "Line # 0");
}

TEST_F(SearchTest, OpenFailuresAskForAnotherSearch) {
  const struct {
    const char* what;
    const char* remove;
    bool result_as_directory;
    const char* message;
  } cases[] = {
      {"no data file", "DATA/CAT.DTA", false, "Error - Can't locate VAULTIX database!"},
      {"result cannot be created", nullptr, true, "Error - Can't locate VAULTIX Listing!"},
      {"no index file", "DATA/CAT.IND", false, "Error - Can't locate index file!"},
  };
  for (const auto& c : cases) {
    sandbox_.WriteFile("DATA/CAT.DTA", kData);
    sandbox_.WriteFile("DATA/CAT.IND", IndexBytes({"Monday"}));
    std::filesystem::remove_all(sandbox_.Host("TAPESCH.TXT"));
    if (c.remove) std::filesystem::remove(sandbox_.Host(c.remove));
    if (c.result_as_directory) std::filesystem::create_directory(sandbox_.Host("TAPESCH.TXT"));
    catalog::SearchChoice = 0;
    QueueKey(machine::key::kEnter);  // "Search by: " Filename
    EXPECT_THROW(browse::SearchMenu(), KeysExhausted) << c.what;
    EXPECT_EQ(TextAt(20, 24, static_cast<int>(std::string(c.message).size())), c.message) << c.what;
    EXPECT_EQ(AttributeAt(20, 24), 0x4F);

    QueueKey(machine::key::kEnter);  // "Search by: " Filename
    QueueKey(machine::key::kEnter);  // the message
    EXPECT_THROW(browse::SearchMenu(), KeysExhausted) << c.what;
    EXPECT_EQ(TextAt(22, 10, 19), "Do another search? ") << c.what;
    EXPECT_EQ(TextAt(20, 8, 1), "\xC9") << c.what;  // the double frame of the second box
  }
}

TEST_F(SearchTest, TheChoiceCarriesFromOnePromptToTheNext) {
  // Filename: "Do another search? " first highlights No, and Enter leaves.
  QueueKey(machine::key::kEnter);
  QueueText("txt");
  QueueKey(machine::key::kEnter);
  QueueKey(machine::key::kEnter);  // "End of List"
  QueueKey(machine::key::kEnter);  // No
  browse::SearchMenu();
  EXPECT_EQ(PendingKeys(), 0u);
  EXPECT_EQ(catalog::SearchChoice, 1);

  // Description: "Do another search? " first highlights Yes, and Enter asks again,
  // over the last page of the viewer.
  QueueKey(machine::key::kDown);
  QueueKey(machine::key::kEnter);
  QueueText("read");
  QueueKey(machine::key::kEnter);
  QueueKey(machine::key::kEnter);  // "End of List"
  QueueKey(machine::key::kEnter);  // Yes
  EXPECT_THROW(browse::SearchMenu(), KeysExhausted);
  EXPECT_EQ(catalog::SearchChoice, 2);
  EXPECT_EQ(TextAt(22, 10, 11), "Search by: ");
  EXPECT_EQ(TextAt(20, 8, 1), "\xDA");  // the single frame of the first box
  EXPECT_EQ(TextAt(1, 1, 12), "README.TXT  ");  // the viewer's page around the box

  // A choice left by "Log new files? " (Yes) starts "Search by: " on Description.
  catalog::SearchChoice = 2;
  QueueKey(machine::key::kEnter);
  QueueText("first");
  QueueKey(machine::key::kEnter);
  QueueKey(machine::key::kEnter);
  EXPECT_THROW(browse::SearchMenu(), KeysExhausted);
  EXPECT_EQ(sandbox_.ReadFile("TAPESCH.TXT").substr(0, 12), "README.TXT  ");
}

}  // namespace
