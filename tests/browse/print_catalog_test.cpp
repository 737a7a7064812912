// "Output to Printer": the report as the printer receives it, to a file and through
// a private print server, and the refusals.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

#include "browse/commands.h"
#include "catalog/current_catalog.h"
#include "machine/console/headless.h"
#include "machine/console/key_codes.h"
#include "machine/console/session.h"
#include "machine/dos/devices.h"
#include "machine/printer/printer.h"
#include "platform/screen.h"
#include "tests/catalog/catalog_fixture.h"
#include "tests/machine/printer/print_server.h"
#include "tests/support/dos_sandbox.h"

namespace browse {
namespace {

namespace fs = std::filesystem;
using catalog::fixture::Record;
using catalog::fixture::Title;
using machine::headless::AttributeAt;
using machine::headless::PendingKeys;
using machine::headless::QueueKey;
using machine::headless::RowText;
using machine::headless::TextAt;
using test_support::PrintServer;

const std::string kHeader = "Filename    | Size  | Description" + std::string(20, ' ') + "| Volume\r\n";
const std::string kRule = std::string(64, '-') + "\r\n";
const std::string kFormFeed = "\f\r\n";
const std::string kOffLine = "Error - Printer Offline, Press Any Key";

// Record 0 has a title longer than the 26 characters printed.
const std::string kTitles = Title("Weekly backup of drive C: and D:") + Title("Short");

// Records of volume 0, 1, 0 again, and volumes no title has.
const std::string kRecords = Record("AUTOEXEC.BAT", 1234, "Start-up file", 0) +
                             Record("CONFIG.SYS ", 512, "", 0) +
                             Record("BIG.DAT ", 12345678, "big", 1) +
                             Record("LOST.TXT ", 5, "", 7) +
                             Record("NEG.TXT ", 0, "", -1) +
                             Record("BACK.TXT ", 9, std::string(32, 'd'), 0);

const std::string kReport =
    kHeader + kRule +
    "AUTOEXEC.BAT|   1234|Start-up file                   |Weekly backup of drive C: \r\n"
    " CONFIG.SYS |    512|                                |Weekly backup of drive C: \r\n"
    "    BIG.DAT |12345678|big                             |Short\r\n"
    "   LOST.TXT |      5|                                |\r\n"
    "    NEG.TXT |      0|                                |\r\n"
    "   BACK.TXT |      9|dddddddddddddddddddddddddddddddd|Weekly backup of drive C: \r\n" +
    kFormFeed;

class PrintCatalogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    machine::ConnectPrinterPort();
    catalog::PrinterPort = 0;
    catalog::CommandLineParameter = "TAPES";  // the selection takes DATA\TAPES
    catalog::CurrentDataName = "DATA\\OTHER";
    sandbox_.WriteFile("DATA/OTHER.DTA", Record("OTHER.TXT ", 1, "", 0));
    sandbox_.WriteFile("DATA/OTHER.IND", Title("Other"));
  }
  void TearDown() override {
    catalog::CommandLineParameter.clear();
    catalog::CurrentDataName.clear();
    machine::dos::UnregisterPrinterDevice();
    unsetenv("DOS_LPT1");
  }

  void WriteCatalog(const std::string& records, const std::string& titles) {
    sandbox_.WriteFile("DATA/TAPES.DTA", records);
    sandbox_.WriteFile("DATA/TAPES.IND", titles);
  }
  fs::path PrintToFile() {
    const fs::path printed = sandbox_.Host("printed.prn");
    setenv("DOS_LPT1", ("file:" + printed.string()).c_str(), 1);
    return printed;
  }

  // Runs the command twice: with a key to give, the message goes again and the
  // command returns to the menu; with none, the message it waits on is still up.
  void ExpectMessage(const std::string& message, int column) {
    const std::string row_before = RowText(24);
    QueueKey(machine::key::kEnter);
    EXPECT_NO_THROW(PrintCatalog()) << message;
    EXPECT_EQ(PendingKeys(), 0u) << message;
    EXPECT_EQ(RowText(24), row_before) << message;
    EXPECT_THROW(PrintCatalog(), machine::headless::KeysExhausted) << message;
    EXPECT_EQ(TextAt(column, 24, static_cast<int>(message.size())), message);
    EXPECT_EQ(AttributeAt(column, 24), 0x4F) << "white on red";
    EXPECT_EQ(AttributeAt(column + static_cast<int>(message.size()) - 1, 24), 0x4F);
    platform::PutText(1, 24, 7, 0, row_before);
  }

  test_support::DosSandbox sandbox_;
};

TEST_F(PrintCatalogTest, PrintsTheWholeCatalogOnce) {
  WriteCatalog(kRecords, kTitles);
  const fs::path printed = PrintToFile();
  const std::string row_before = RowText(24);
  PrintCatalog();
  EXPECT_EQ(catalog::CurrentDataName, "DATA\\TAPES") << "the selection runs every time";
  EXPECT_EQ(PrintServer::FileBytes(printed), kReport);
  EXPECT_EQ(RowText(24), row_before) << "no message";
  EXPECT_EQ(PendingKeys(), 0u);
}

TEST_F(PrintCatalogTest, AnEmptyCatalogPrintsHeaderRuleAndFormFeed) {
  WriteCatalog("", "");
  const fs::path printed = PrintToFile();
  PrintCatalog();
  EXPECT_EQ(PrintServer::FileBytes(printed), kHeader + kRule + kFormFeed);
}

TEST_F(PrintCatalogTest, LinesAreEightyCharactersWide) {
  WriteCatalog(Record("ABCDEFGH.IJK", 9999999, std::string(32, 'x'), 0),
               Title(std::string(80, 'T')));
  const fs::path printed = PrintToFile();
  PrintCatalog();
  const std::string report = PrintServer::FileBytes(printed);
  const std::string line = report.substr(kHeader.size() + kRule.size());
  EXPECT_EQ(line, "ABCDEFGH.IJK|9999999|" + std::string(32, 'x') + "|" + std::string(26, 'T') + "\r\n" +
                      kFormFeed);
  EXPECT_EQ(kHeader.size(), 61u + 2);
}

TEST_F(PrintCatalogTest, TheFileDestinationIsAppendedTo) {
  WriteCatalog("", "");
  const fs::path printed = PrintToFile();
  sandbox_.WriteFile("printed.prn", "earlier\r\n");
  PrintCatalog();
  PrintCatalog();
  EXPECT_EQ(PrintServer::FileBytes(printed), "earlier\r\n" + kHeader + kRule + kFormFeed + kHeader +
                                                 kRule + kFormFeed);
}

TEST_F(PrintCatalogTest, ThePrinterIsAskedBeforeTheCatalogIsOpened) {
  // An off-line printer and no catalog at all: the printer is named.
  setenv("DOS_LPT1", sandbox_.Host("no/such/dir/printed.prn").c_str(), 1);
  ExpectMessage(kOffLine, 20);
  setenv("DOS_LPT1", ("file:" + sandbox_.Host("no/such/dir/printed.prn").string()).c_str(), 1);
  ExpectMessage(kOffLine, 20);
  setenv("DOS_LPT1", "cups:no_such_queue_at_all", 1);
  if (PrintServer::Shared() != nullptr) ExpectMessage(kOffLine, 20);
}

TEST_F(PrintCatalogTest, RefusalsEndTheCommandAndNotTheProgram) {
  const fs::path printed = PrintToFile();
  ExpectMessage("Error - Nothing to print", 26);

  sandbox_.WriteFile("DATA/TAPES.DTA", kRecords);
  ExpectMessage("Error - Can't locate index file!", 20);

  sandbox_.WriteFile("DATA/TAPES.IND", kTitles);
  machine::dos::UnregisterPrinterDevice();  // "prn" cannot be opened
  ExpectMessage(kOffLine, 20);
  EXPECT_FALSE(fs::exists(printed)) << "nothing printed";

  machine::ConnectPrinterPort();
  PrintCatalog();
  EXPECT_EQ(PrintServer::FileBytes(printed), kReport);
}

class PrintCatalogOnQueue : public PrintCatalogTest {
 protected:
  void SetUp() override {
    server_ = PrintServer::Shared();
    if (server_ == nullptr) GTEST_SKIP() << PrintServer::StartFailure();
    PrintCatalogTest::SetUp();
  }
  PrintServer* server_ = nullptr;
};

TEST_F(PrintCatalogOnQueue, TheReportIsOneRawJob) {
  WriteCatalog(kRecords, kTitles);
  const fs::path captured = server_->AddQueue("report");
  setenv("DOS_LPT1", "cups:report", 1);
  PrintCatalog();
  ASSERT_TRUE(server_->WaitUntilPrinted("report"));
  EXPECT_EQ(server_->CompletedJobs("report"), 1);
  EXPECT_EQ(PrintServer::FileBytes(captured), kReport);
}

TEST_F(PrintCatalogOnQueue, TheDefaultDestinationWithoutASetting) {
  WriteCatalog("", "");
  const fs::path captured = server_->AddQueue("default_report");
  server_->MakeDefault("default_report");
  unsetenv("DOS_LPT1");
  PrintCatalog();
  ASSERT_TRUE(server_->WaitUntilPrinted("default_report"));
  EXPECT_EQ(PrintServer::FileBytes(captured), kHeader + kRule + kFormFeed);
}

TEST_F(PrintCatalogOnQueue, ADisabledQueueIsOffLine) {
  WriteCatalog(kRecords, kTitles);
  const fs::path captured = server_->AddQueue("stopped");
  server_->Disable("stopped");
  setenv("DOS_LPT1", "cups:stopped", 1);
  ExpectMessage(kOffLine, 20);
  EXPECT_EQ(server_->Admin("lpstat -o stopped"), "") << "no job waits in the queue";
  EXPECT_EQ(server_->CompletedJobs("stopped"), 0);
  EXPECT_FALSE(fs::exists(captured));

  server_->Reject("stopped");
  server_->Enable("stopped");
  ExpectMessage(kOffLine, 20);  // enabled but refusing jobs
  EXPECT_EQ(server_->CompletedJobs("stopped"), 0);
}

}  // namespace
}  // namespace browse
