// The BIOS printer status of LPT1 for each kind of destination; the print system's
// queues are those of a private cupsd.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "machine/printer/printer.h"
#include "tests/machine/printer/print_server.h"

namespace machine {
namespace {

namespace fs = std::filesystem;
using namespace printer_status;

uint8_t StatusOf(const std::string& setting) {
  setenv("DOS_LPT1", setting.c_str(), 1);
  const uint8_t status = PrinterStatusByte(0);
  unsetenv("DOS_LPT1");
  return status;
}

class FileAndDeviceStatus : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/printer-status-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

TEST_F(FileAndDeviceStatus, ReadyWhereTheBytesCanGo) {
  std::ofstream(dir_ / "existing.prn") << "old";
  fs::create_directory(dir_ / "a-directory");
  struct Case {
    std::string setting;
    uint8_t status;
  };
  const Case cases[] = {
      {"file:" + (dir_ / "existing.prn").string(), kReady},
      {"file:" + (dir_ / "new.prn").string(), kReady},
      {"file:" + (dir_ / "missing-dir" / "new.prn").string(), kOffLine},
      {"file:" + (dir_ / "a-directory").string(), kOffLine},
      {"file:", kOffLine},
      {"/dev/null", kReady},  // opens for writing, has no status register
      {(dir_ / "no-such-device").string(), kOffLine},
  };
  for (const Case& c : cases) EXPECT_EQ(StatusOf(c.setting), c.status) << c.setting;
  EXPECT_FALSE(fs::exists(dir_ / "new.prn")) << "asking for the status creates nothing";
  EXPECT_EQ(test_support::PrintServer::FileBytes(dir_ / "existing.prn"), "old");
}

TEST(PrinterNumbers, OnlyLpt1IsPresent) {
  setenv("DOS_LPT1", "/dev/null", 1);
  EXPECT_EQ(PrinterStatusByte(0), kReady);
  EXPECT_EQ(PrinterStatusByte(1), kNotPresent);
  EXPECT_EQ(PrinterStatusByte(2), kNotPresent);
  unsetenv("DOS_LPT1");
}

class QueueStatus : public ::testing::Test {
 protected:
  void SetUp() override {
    server_ = test_support::PrintServer::Shared();
    if (server_ == nullptr) GTEST_SKIP() << test_support::PrintServer::StartFailure();
  }
  std::string NewQueue() {
    const std::string name = "status_" + std::to_string(counter_++);
    server_->AddQueue(name);
    return name;
  }
  test_support::PrintServer* server_ = nullptr;
  static inline int counter_ = 0;
};

TEST_F(QueueStatus, AnEnabledQueueIsReady) {
  const std::string queue = NewQueue();
  EXPECT_EQ(StatusOf("cups:" + queue), kReady);
}

TEST_F(QueueStatus, StoppedRefusingOrMissingQueuesAreOffLine) {
  const std::string stopped = NewQueue();
  server_->Disable(stopped);
  EXPECT_EQ(StatusOf("cups:" + stopped), kOffLine);
  server_->Enable(stopped);
  EXPECT_EQ(StatusOf("cups:" + stopped), kReady) << "enabled again";

  const std::string refusing = NewQueue();
  server_->Reject(refusing);
  EXPECT_EQ(StatusOf("cups:" + refusing), kOffLine);

  EXPECT_EQ(StatusOf("cups:no_such_queue"), kOffLine);
}

TEST_F(QueueStatus, TheDefaultDestinationWithoutASetting) {
  const std::string queue = NewQueue();
  server_->MakeDefault(queue);
  EXPECT_EQ(StatusOf("cups"), kReady);
  unsetenv("DOS_LPT1");
  EXPECT_EQ(PrinterStatusByte(0), kReady);
  server_->Disable(queue);
  EXPECT_EQ(StatusOf("cups"), kOffLine);
  EXPECT_EQ(PrinterStatusByte(0), kOffLine);
}

}  // namespace
}  // namespace machine
