// "List Files" and "Write to Text File" over small hand-made catalogs.
#include <gtest/gtest.h>

#include <filesystem>

#include "browse/commands.h"
#include "catalog/current_catalog.h"
#include "machine/console/headless.h"
#include "machine/console/key_codes.h"
#include "machine/console/video.h"
#include "tests/browse/catalog_bytes.h"
#include "tests/support/dos_sandbox.h"

namespace {

using browse_test::DataBytes;
using browse_test::IndexBytes;
using browse_test::kBar;
using browse_test::Record;
using machine::headless::KeysExhausted;
using machine::headless::PendingKeys;
using machine::headless::QueueKey;
using machine::headless::RowText;
using machine::headless::TextAt;

const std::string kBlankDescription(32, ' ');
const std::string kLongTitle = "Full backup of drive C: before the upgrade";

// Five records: a 12-character name, short names, a description, the removal mark,
// and volumes outside the two titles of the index file.
const std::string kData = DataBytes({
    Record("AUTOEXEC.BAT", 1024, "", 0),
    Record("CONFIG.SYS ", 512, "boot settings", 1),
    Record("DELETEDFILE", 0, "", 0),
    Record("LOST.DAT ", 7, "", 5),
    Record("NEG.DAT ", 3, "", -1),
});
const std::string kIndex = IndexBytes({"Monday", kLongTitle});

const std::string kLines =
    "AUTOEXEC.BAT" + kBar + "1024     " + kBar + kBlankDescription + kBar + "Monday\r\n" +
    "CONFIG.SYS  " + kBar + "512      " + kBar + "boot settings" + std::string(19, ' ') + kBar +
    "Full backup of drive C:\r\n" +
    "DELETEDFILE " + kBar + "0        " + kBar + kBlankDescription + kBar + "Monday\r\n" +
    "LOST.DAT    " + kBar + "7        " + kBar + kBlankDescription + kBar + "\r\n" +
    "NEG.DAT     " + kBar + "3        " + kBar + kBlankDescription + kBar + "\r\n";

const std::string kHeader = "Filename    " + kBar + " Size    " + kBar + " Description" +
                            std::string(20, ' ') + kBar + " Volume\r\n" + std::string(79, '\xC4') +
                            "\r\n";

class ListingCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    catalog::CurrentDataName = "DATA\\CAT";
    catalog::CommandLineParameter.clear();
    sandbox_.WriteFile("DATA/CAT.DTA", kData);
    sandbox_.WriteFile("DATA/CAT.IND", kIndex);
  }
  void TearDown() override {
    catalog::CurrentDataName.clear();
    catalog::CommandLineParameter.clear();
  }
  bool Exists(const std::string& name) const { return std::filesystem::exists(sandbox_.Host(name)); }

  test_support::DosSandbox sandbox_;
};

TEST_F(ListingCommandTest, ListFilesWritesTheListingAndShowsIt) {
  QueueKey(machine::key::kEnter);  // five lines: "End of List" at once
  browse::ListFiles();
  EXPECT_EQ(sandbox_.ReadFile("VAULTIX.TXT"), kLines);
  EXPECT_EQ(RowText(1).substr(0, 23), "AUTOEXEC.BAT" + kBar + "1024     " + kBar);
  EXPECT_EQ(RowText(2).substr(56, 24), "Full backup of drive C: ");
  EXPECT_EQ(TextAt(45, 24, 7), "Glimmet");
  EXPECT_EQ(PendingKeys(), 0u);
}

TEST_F(ListingCommandTest, EmptyCatalogListsNothing) {
  sandbox_.WriteFile("DATA/CAT.DTA", "");
  QueueKey(machine::key::kEnter);
  browse::ListFiles();
  EXPECT_EQ(sandbox_.ReadFile("VAULTIX.TXT"), "");
  EXPECT_EQ(PendingKeys(), 0u);

  catalog::CommandLineParameter = "CAT";
  browse::WriteTextReport();
  EXPECT_EQ(sandbox_.ReadFile("TAPECAT.TXT"), kHeader);
}

TEST_F(ListingCommandTest, ListFilesWithoutACatalogRunsThePicker) {
  catalog::CurrentDataName.clear();
  sandbox_.WriteFile("DATA/CAT.DTA", DataBytes({Record("ONE.TXT ", 1, "", 0)}));
  QueueKey(machine::key::kEnter);  // the picker: the only catalog
  QueueKey(machine::key::kEnter);  // "End of List"
  browse::ListFiles();
  EXPECT_EQ(catalog::CurrentDataName, "DATA\\CAT");
  EXPECT_EQ(sandbox_.ReadFile("VAULTIX.TXT"), "ONE.TXT     " + kBar + "1        " + kBar +
                                                  kBlankDescription + kBar + "Monday\r\n");
  EXPECT_EQ(PendingKeys(), 0u);
}

struct FailureCase {
  const char* what;
  void (*break_it)(const test_support::DosSandbox&);
  const char* message;
  bool listing_created;
};

const FailureCase kFailures[] = {
    {"no data file", [](const test_support::DosSandbox& s) { std::filesystem::remove(s.Host("DATA/CAT.DTA")); },
     "Error - Can't locate VAULTIX database!", false},
    {"listing cannot be created",
     [](const test_support::DosSandbox& s) { std::filesystem::create_directory(s.Host("VAULTIX.TXT")); },
     "Error - Can't locate VAULTIX Listing!", false},
    {"no index file", [](const test_support::DosSandbox& s) { std::filesystem::remove(s.Host("DATA/CAT.IND")); },
     "Error - Can't locate index file!", true},
};

TEST_F(ListingCommandTest, ListFilesOpenFailuresShowTheirMessage) {
  for (const FailureCase& c : kFailures) {
    test_support::DosSandbox& sandbox = sandbox_;
    std::filesystem::remove_all(sandbox.Host("VAULTIX.TXT"));
    sandbox.WriteFile("DATA/CAT.DTA", kData);
    sandbox.WriteFile("DATA/CAT.IND", kIndex);
    c.break_it(sandbox);
    // Without a key the message is still up when the script ends.
    EXPECT_THROW(browse::ListFiles(), KeysExhausted) << c.what;
    EXPECT_EQ(TextAt(20, 24, static_cast<int>(std::string(c.message).size())), c.message) << c.what;
    EXPECT_EQ(machine::headless::AttributeAt(20, 24), 0x4F) << c.what;
    // With a key it is taken down and the command returns.
    const std::string before = RowText(24);
    QueueKey(machine::key::kEnter);
    browse::ListFiles();
    EXPECT_EQ(RowText(24), before) << c.what;
    EXPECT_EQ(PendingKeys(), 0u) << c.what;
    EXPECT_EQ(std::filesystem::is_regular_file(sandbox.Host("VAULTIX.TXT")), c.listing_created) << c.what;
  }
}

TEST_F(ListingCommandTest, WriteTextReportWritesHeaderRuleAndLinesSilently) {
  catalog::CommandLineParameter = "CAT";  // the selection runs every time and takes it
  catalog::CurrentDataName = "DATA\\OTHER";
  std::string screen_before;
  for (int row = 1; row <= 25; ++row) screen_before += RowText(row);
  browse::WriteTextReport();
  EXPECT_EQ(catalog::CurrentDataName, "DATA\\CAT");
  EXPECT_EQ(sandbox_.ReadFile("TAPECAT.TXT"), kHeader + kLines);
  std::string screen_after;
  for (int row = 1; row <= 25; ++row) screen_after += RowText(row);
  EXPECT_EQ(screen_after, screen_before);

  // A second run replaces the report.
  sandbox_.WriteFile("DATA/CAT.DTA", DataBytes({Record("ONLY.ONE ", 99, "kept", 0)}));
  browse::WriteTextReport();
  EXPECT_EQ(sandbox_.ReadFile("TAPECAT.TXT"),
            kHeader + "ONLY.ONE    " + kBar + "99       " + kBar + "kept" + std::string(28, ' ') + kBar +
                "Monday\r\n");
  EXPECT_EQ(PendingKeys(), 0u);
}

TEST_F(ListingCommandTest, WriteTextReportFailureKeepsTheEarlierReport) {
  catalog::CommandLineParameter = "CAT";
  const char* missing[] = {"DATA/CAT.DTA", "DATA/CAT.IND"};
  const char* messages[] = {"Error - Can't locate VAULTIX database!", "Error - Can't locate index file!"};
  for (int i = 0; i < 2; ++i) {
    sandbox_.WriteFile("DATA/CAT.DTA", kData);
    sandbox_.WriteFile("DATA/CAT.IND", kIndex);
    sandbox_.WriteFile("TAPECAT.TXT", "earlier report\r\n");
    std::filesystem::remove(sandbox_.Host(missing[i]));
    EXPECT_THROW(browse::WriteTextReport(), KeysExhausted) << missing[i];
    EXPECT_EQ(TextAt(20, 24, static_cast<int>(std::string(messages[i]).size())), messages[i]);
    QueueKey(machine::key::kEnter);
    browse::WriteTextReport();
    EXPECT_EQ(PendingKeys(), 0u);
    EXPECT_EQ(sandbox_.ReadFile("TAPECAT.TXT"), "earlier report\r\n") << missing[i];
  }
  std::filesystem::remove(sandbox_.Host("TAPECAT.TXT"));
  std::filesystem::create_directory(sandbox_.Host("TAPECAT.TXT"));
  sandbox_.WriteFile("DATA/CAT.DTA", kData);
  sandbox_.WriteFile("DATA/CAT.IND", kIndex);
  EXPECT_THROW(browse::WriteTextReport(), KeysExhausted);
  EXPECT_EQ(TextAt(20, 24, 37), "Error - Can't locate VAULTIX Listing!");
  QueueKey(machine::key::kEnter);
  browse::WriteTextReport();
  EXPECT_EQ(PendingKeys(), 0u);
  EXPECT_TRUE(std::filesystem::is_directory(sandbox_.Host("TAPECAT.TXT")));
  EXPECT_FALSE(std::filesystem::exists(sandbox_.Host("TAPECAT.$$$")));
}

}  // namespace
