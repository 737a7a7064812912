// The browse menu: its definition on both displays, and one command per visit.
#include <gtest/gtest.h>

#include <filesystem>

#include "browse/commands.h"
#include "catalog/current_catalog.h"
#include "machine/console/headless.h"
#include "machine/console/key_codes.h"
#include "tests/browse/catalog_bytes.h"
#include "tests/support/dos_sandbox.h"

namespace {

using machine::headless::PendingKeys;
using machine::headless::QueueKey;
using machine::headless::RowText;

struct Colours {
  int highlight_fg, highlight_bg, item_fg, menu_bg, frame_fg;
};

TEST(BrowseMenuDefinition, ValuesOnColourAndMonochromeDisplays) {
  const struct {
    int video_mode;
    Colours colours;
  } cases[] = {{3, {14, 4, 7, 1, 11}}, {7, {15, 0, 0, 7, 15}}};
  for (const auto& c : cases) {
    test_support::DosSandbox sandbox(c.video_mode);
    platform::MenuDefinition menu = browse::BrowseMenuDefinition();
    EXPECT_EQ(menu.Title(), "Tape Cataloger");
    EXPECT_EQ(menu.Subtitle(), " Browse Menu");
    const char* items[] = {"   List Files",        "   Write to Text File", "   Search for a File",
                           "   Output to Printer", "   Create DBF file",    "   Main Menu"};
    for (int i = 1; i <= 6; ++i) EXPECT_EQ(menu.Item(i), items[i - 1]);
    EXPECT_EQ(menu.Item(7), "");
    EXPECT_EQ(menu.item_count, 6);
    EXPECT_EQ(menu.columns, 1);
    EXPECT_EQ(menu.hot_key_style, 1);
    EXPECT_EQ(menu.left_column, 0);
    EXPECT_EQ(menu.top_row, 7);
    EXPECT_EQ(menu.frame_style, 5);
    EXPECT_EQ(menu.left_margin, 5);
    EXPECT_EQ(menu.allow_escape, 0);
    const Colours got{menu.highlight_fg, menu.highlight_bg, menu.item_fg, menu.menu_bg, menu.frame_fg};
    EXPECT_EQ(got.highlight_fg, c.colours.highlight_fg) << c.video_mode;
    EXPECT_EQ(got.highlight_bg, c.colours.highlight_bg) << c.video_mode;
    EXPECT_EQ(got.item_fg, c.colours.item_fg) << c.video_mode;
    EXPECT_EQ(got.menu_bg, c.colours.menu_bg) << c.video_mode;
    EXPECT_EQ(got.frame_fg, c.colours.frame_fg) << c.video_mode;
  }
}

std::string Screen() {
  std::string screen;
  for (int row = 1; row <= 25; ++row) screen += RowText(row);
  return screen;
}

class BrowseMenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    catalog::CommandLineParameter = "CAT";
    catalog::CurrentDataName = "DATA\\CAT";
    sandbox_.WriteFile("DATA/CAT.DTA", browse_test::DataBytes({browse_test::Record("A.TXT ", 1, "", 0)}));
    sandbox_.WriteFile("DATA/CAT.IND", browse_test::IndexBytes({"Tape"}));
  }
  void TearDown() override {
    catalog::CommandLineParameter.clear();
    catalog::CurrentDataName.clear();
  }
  test_support::DosSandbox sandbox_;
};

TEST_F(BrowseMenuTest, EscapeMovesToMainMenuAndTheMenuStaysDrawn) {
  QueueKey(machine::key::kEscape);  // the highlight goes to "Main Menu"
  QueueKey(machine::key::kEnter);
  browse::BrowseMenu();
  EXPECT_EQ(PendingKeys(), 0u);
  // The screen comes back from slot 4, with the menu on it.
  EXPECT_NE(Screen().find("Browse Menu"), std::string::npos);
  EXPECT_NE(Screen().find("Write to Text File"), std::string::npos);
}

TEST_F(BrowseMenuTest, OneCommandPerVisitThenTheMenuScreenComesBack) {
  QueueKey(machine::key::CharacterKey('1'));          // List Files, at once
  QueueKey(machine::key::kEnter);   // "End of List" of the one-line listing
  browse::BrowseMenu();
  EXPECT_EQ(PendingKeys(), 0u);     // the menu was not shown again
  EXPECT_TRUE(std::filesystem::exists(sandbox_.Host("VAULTIX.TXT")));
  EXPECT_EQ(Screen().find("Glimmet"), std::string::npos);  // the viewer's screen is gone
  EXPECT_NE(Screen().find("List Files"), std::string::npos);

  QueueKey(machine::key::CharacterKey('2'));  // Write to Text File: nothing to answer
  browse::BrowseMenu();
  EXPECT_EQ(PendingKeys(), 0u);
  EXPECT_TRUE(std::filesystem::exists(sandbox_.Host("TAPECAT.TXT")));
}

}  // namespace
