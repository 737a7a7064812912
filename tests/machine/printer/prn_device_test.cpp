// What a program writes to the DOS device PRN, for each kind of LPT1 destination.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <span>
#include <string>

#include "machine/dos/devices.h"
#include "machine/dos/files.h"
#include "machine/printer/printer.h"
#include "tests/machine/printer/print_server.h"
#include "tests/support/dos_sandbox.h"

namespace machine {
namespace {

using test_support::PrintServer;

std::string AllByteValues() {
  std::string bytes;
  for (int c = 0; c < 256; ++c) bytes += static_cast<char>(c);
  return bytes;
}

class PrnDevice : public ::testing::Test {
 protected:
  void SetUp() override { ConnectPrinterPort(); }
  void TearDown() override {
    dos::UnregisterPrinterDevice();
    unsetenv("DOS_LPT1");
  }

  // Opens the device by one of its DOS names, writes the pieces, and gives the
  // result of the close.
  dos::Error Print(const std::string& device, const std::vector<std::string>& pieces,
                   const std::function<void()>& before_close = {}) {
    const dos::Outcome<dos::Handle> handle = dos::Create(device);
    EXPECT_TRUE(handle.ok()) << device;
    if (!handle.ok()) return handle.error;
    for (const std::string& piece : pieces) {
      const auto bytes = std::span(reinterpret_cast<const uint8_t*>(piece.data()), piece.size());
      const dos::Outcome<uint32_t> written = dos::Write(handle.value, bytes);
      EXPECT_TRUE(written.ok());
      EXPECT_EQ(written.value, piece.size());
    }
    if (before_close) before_close();
    return dos::Close(handle.value);
  }

  test_support::DosSandbox sandbox_;
};

TEST_F(PrnDevice, AFileDestinationIsAppendedTo) {
  const std::string file = sandbox_.Host("out/lpt1.prn").string();
  sandbox_.WriteFile("out/lpt1.prn", "earlier job\f");
  setenv("DOS_LPT1", ("file:" + file).c_str(), 1);
  EXPECT_EQ(Print("PRN", {"first\r\n", AllByteValues()}), dos::Error::None);
  EXPECT_EQ(Print("lpt1", {"second\r\n"}), dos::Error::None);
  EXPECT_EQ(sandbox_.ReadFile("out/lpt1.prn"), "earlier job\ffirst\r\n" + AllByteValues() + "second\r\n");
}

TEST_F(PrnDevice, ADeviceIsWrittenThrough) {
  const std::string device = sandbox_.Host("device").string();
  sandbox_.WriteFile("device", "");
  setenv("DOS_LPT1", device.c_str(), 1);
  EXPECT_EQ(Print("PRN", {"line 1\r\n", "line 2\r\n"},
                  [&] { EXPECT_EQ(sandbox_.ReadFile("device"), "line 1\r\nline 2\r\n"); }),
            dos::Error::None);
}

TEST_F(PrnDevice, AnUnreachableDestinationRefusesTheOpen) {
  setenv("DOS_LPT1", "file:/no/such/directory/lpt1.prn", 1);
  EXPECT_EQ(dos::Create("PRN").error, dos::Error::FileNotFound);
  setenv("DOS_LPT1", sandbox_.Host("no-device").string().c_str(), 1);
  EXPECT_EQ(dos::Create("PRN").error, dos::Error::FileNotFound);
}

TEST_F(PrnDevice, AQueueGetsOneRawJobWhenPrnIsClosed) {
  PrintServer* server = PrintServer::Shared();
  if (server == nullptr) GTEST_SKIP() << PrintServer::StartFailure();
  const std::filesystem::path captured = server->AddQueue("prn_job");
  setenv("DOS_LPT1", "cups:prn_job", 1);
  const std::string text = "Report line\r\n" + AllByteValues() + "\f\r\n";
  const dos::Error closed = Print("PRN", {text.substr(0, 100), text.substr(100)}, [&] {
    EXPECT_EQ(server->CompletedJobs("prn_job"), 0) << "nothing is sent before the close";
    EXPECT_FALSE(std::filesystem::exists(captured));
  });
  EXPECT_EQ(closed, dos::Error::None);
  ASSERT_TRUE(server->WaitUntilPrinted("prn_job"));
  EXPECT_EQ(server->CompletedJobs("prn_job"), 1);
  EXPECT_EQ(PrintServer::FileBytes(captured), text) << "raw: no filter touched the bytes";
}

TEST_F(PrnDevice, AJobTheQueueRefusesFailsTheClose) {
  PrintServer* server = PrintServer::Shared();
  if (server == nullptr) GTEST_SKIP() << PrintServer::StartFailure();
  server->AddQueue("prn_refusing");
  setenv("DOS_LPT1", "cups:prn_refusing", 1);
  EXPECT_EQ(Print("PRN", {"text\r\n"}, [&] { server->Reject("prn_refusing"); }),
            dos::Error::DiskWriteError);
  setenv("DOS_LPT1", "cups:prn_no_such_queue", 1);
  EXPECT_EQ(Print("PRN", {"text\r\n"}), dos::Error::DiskWriteError);
}

}  // namespace
}  // namespace machine
