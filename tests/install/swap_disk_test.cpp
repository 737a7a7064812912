// The diskette swap prompt against a source drive whose files come and go.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "headless_screen.h"
#include "install/prompts.h"
#include "install/screen.h"
#include "machine/console/clock.h"
#include "machine/console/key_codes.h"
#include "temp_drive.h"

namespace install {
namespace {

namespace key = machine::key;
namespace headless = machine::headless;
using install::testing::TempDrive;

class SwapDiskTest : public install::testing::HeadlessScreen {
 protected:
  void SetUp() override {
    HeadlessScreen::SetUp();
    drive_ = std::make_unique<TempDrive>('A');
    ClearScreen(0x13);
  }
  void TearDown() override {
    drive_.reset();
    HeadlessScreen::TearDown();
  }
  bool BoxesGone() { return AreaColoured(26, 16, 29, 4, 0x13); }
  std::unique_ptr<TempDrive> drive_;
};

TEST_F(SwapDiskTest, WithoutAnOldFileOnlyTheNewDiskIsAwaited) {
  drive_->MakeFile("DISK2.TAG");
  EXPECT_TRUE(SwapDiskPrompt('A', 2, "", "A:\\DISK2.TAG", 0x70, 0x13));
  EXPECT_TRUE(BoxesGone());
}

// Each box waits at least once, so it can be read; only the first entry of a list,
// which has no previous file, skips the "Remove Disk" box.
TEST_F(SwapDiskTest, EachBoxStaysUpForAtLeastOneWait) {
  const struct {
    const char* old_file;
    uint64_t waited_ms;
  } cases[] = {{"", 3000}, {"A:\\", 3000}, {"A:\\DISK1.TAG", 6000}};
  drive_->MakeFile("DISK2.TAG");  // the old disk is already out, the new one in
  for (const auto& c : cases) {
    const uint64_t start = machine::ClockMilliseconds();
    EXPECT_TRUE(SwapDiskPrompt('A', 2, c.old_file, "A:\\DISK2.TAG", 0x70, 0x13)) << c.old_file;
    EXPECT_EQ(machine::ClockMilliseconds() - start, c.waited_ms) << c.old_file;
    EXPECT_TRUE(BoxesGone()) << c.old_file;
  }
}

TEST_F(SwapDiskTest, EscWhileTheOldDiskIsInGivesFalseWithoutThePlacePrompt) {
  drive_->MakeFile("DISK1.TAG");
  drive_->MakeFile("DISK2.TAG");  // would end the place prompt at once
  headless::QueueKeys({key::kEscape});
  EXPECT_FALSE(SwapDiskPrompt('A', 2, "A:\\DISK1.TAG", "A:\\DISK2.TAG", 0x70, 0x13));
  EXPECT_TRUE(BoxesGone());
}

TEST_F(SwapDiskTest, EscWhileWaitingForTheNewDisk) {
  headless::QueueKeys({key::CharacterKey('x'), key::kEscape});
  EXPECT_FALSE(SwapDiskPrompt('A', 2, "A:\\DISK1.TAG", "A:\\DISK2.TAG", 0x70, 0x13));
  EXPECT_EQ(headless::PendingKeys(), 0u);
  EXPECT_TRUE(BoxesGone());
}

TEST_F(SwapDiskTest, TheDisksAreSwappedWhileItWaits) {
  drive_->MakeFile("DISK1.TAG");
  const std::filesystem::path old_tag = drive_->Host("DISK1.TAG");
  std::thread swapper([this, old_tag] {
    // Short: a headless program that polls too long without input fails the test.
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    std::filesystem::remove(old_tag);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    drive_->MakeFile("DISK2.TAG");
  });
  bool placed = false;
  try {
    placed = SwapDiskPrompt('A', 2, "A:\\DISK1.TAG", "A:\\DISK2.TAG", 0x70, 0x13);
  } catch (...) {
    swapper.join();
    throw;
  }
  swapper.join();
  EXPECT_TRUE(placed);
  EXPECT_TRUE(BoxesGone());
}

TEST_F(SwapDiskTest, AMissingOrEmptySourceDirectoryHoldsNoFiles) {
  headless::QueueKeys({key::kEscape});
  EXPECT_FALSE(SwapDiskPrompt('A', 3, "A:\\DISK2.TAG", "A:\\DISK3.TAG", 0x70, 0x13));
  std::filesystem::remove_all(drive_->Host(""));  // the drive's directory is gone
  headless::QueueKeys({key::kEscape});
  EXPECT_FALSE(SwapDiskPrompt('A', 3, "A:\\DISK2.TAG", "A:\\DISK3.TAG", 0x70, 0x13));
  headless::QueueKeys({key::kEscape});
  EXPECT_FALSE(SwapDiskPrompt('B', 3, "B:\\DISK2.TAG", "B:\\DISK3.TAG", 0x70, 0x13));  // not mapped
}

}  // namespace
}  // namespace install
