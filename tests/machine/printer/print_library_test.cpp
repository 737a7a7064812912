// The print system's library is loaded only when a queue is used, and a host
// without it has a printer that is off line.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <span>
#include <string>

#include "machine/dos/devices.h"
#include "machine/dos/files.h"
#include "machine/printer/cups_library.h"
#include "machine/printer/printer.h"
#include "tests/machine/printer/print_server.h"

namespace machine {
namespace {

using namespace printer_status;

bool LibraryMapped() {
  std::ifstream maps("/proc/self/maps");
  std::string line;
  while (std::getline(maps, line)) {
    if (line.find("libcups.so") != std::string::npos) return true;
  }
  return false;
}

TEST(PrintLibrary, LoadedWhenAQueueIsFirstAskedNotBefore) {
  // A loaded library stays loaded: only a test that runs first in its process can
  // see it load (ctest runs each test alone).
  static bool first_run = true;
  const ::testing::UnitTest& unit = *::testing::UnitTest::GetInstance();
  // The running test counts among the successful ones until it fails.
  const int done_before = unit.successful_test_count() + unit.failed_test_count() + unit.skipped_test_count() - 1;
  const bool first_in_process = first_run && done_before == 0;
  first_run = false;
  if (!first_in_process) GTEST_SKIP() << "an earlier test of this process may have loaded the print library";
  setenv("DOS_LPT1", "file:/dev/null", 1);
  EXPECT_EQ(PrinterStatusByte(0), kReady);
  EXPECT_FALSE(LibraryMapped()) << "a file destination needs no print system";
  setenv("CUPS_SERVER", "/nonexistent/vaultix-cups.sock", 1);
  setenv("DOS_LPT1", "cups:anything", 1);
  EXPECT_EQ(PrinterStatusByte(0), kOffLine) << "no server answers";
  EXPECT_TRUE(LibraryMapped());
  unsetenv("CUPS_SERVER");
  unsetenv("DOS_LPT1");
}

class WithoutPrintLibrary : public ::testing::Test {
 protected:
  void SetUp() override {
    server_ = test_support::PrintServer::Shared();
    if (server_ == nullptr) GTEST_SKIP() << test_support::PrintServer::StartFailure();
    server_->AddQueue("ready_queue");
    setenv("DOS_LPT1", "cups:ready_queue", 1);
    ASSERT_EQ(PrinterStatusByte(0), kReady) << "the queue is ready with the library";
    printer::cups::UseLibraryFile("libcups-not-installed.so.2");
  }
  void TearDown() override {
    printer::cups::UseLibraryFile("libcups.so.2");
    dos::UnregisterPrinterDevice();
    unsetenv("DOS_LPT1");
  }
  test_support::PrintServer* server_ = nullptr;
};

TEST_F(WithoutPrintLibrary, AReadyQueueIsOffLineAndRefusesTheJob) {
  EXPECT_EQ(PrinterStatusByte(0), kOffLine);
  ConnectPrinterPort();
  const dos::Outcome<dos::Handle> prn = dos::Create("PRN");
  ASSERT_TRUE(prn.ok());
  const std::string text = "line\r\n";
  const auto bytes = std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size());
  EXPECT_TRUE(dos::Write(prn.value, bytes).ok());
  EXPECT_EQ(dos::Close(prn.value), dos::Error::DiskWriteError);
  EXPECT_EQ(server_->CompletedJobs("ready_queue"), 0);
}

}  // namespace
}  // namespace machine
