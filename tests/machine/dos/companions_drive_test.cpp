#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "machine/dos/environment.h"
#include "machine/dos/files.h"

namespace {

// With drive C: mapped away from the build tree, the companions stay reachable as Z:.
TEST(CompanionsDrive, ZStandsForTheCompanionsWhenNoDriveHoldsThem) {
  const std::filesystem::path scratch = std::filesystem::temp_directory_path() / "vaultix-zdrive";
  const std::filesystem::path start = std::filesystem::current_path();
  std::filesystem::create_directories(scratch);
  setenv("DOS_DRIVE_C", scratch.c_str(), 1);
  machine::dos::ResetDrives();
  machine::dos::ResetEnvironment();
  EXPECT_TRUE(machine::dos::DriveExists('Z'));
  const std::string comspec = machine::dos::GetEnvironment("COMSPEC").value_or("");
  EXPECT_EQ(comspec.substr(0, 3), "Z:\\") << comspec;
  const machine::dos::Outcome<std::string> host = machine::dos::HostPath(comspec);
  ASSERT_TRUE(host.ok());
  EXPECT_TRUE(std::filesystem::exists(host.value)) << host.value;

  setenv("DOS_DRIVE_Z", "", 1);  // an empty setting removes the drive
  machine::dos::ResetDrives();
  EXPECT_FALSE(machine::dos::DriveExists('Z'));

  unsetenv("DOS_DRIVE_Z");
  unsetenv("DOS_DRIVE_C");
  machine::dos::ResetDrives();
  machine::dos::ResetEnvironment();
  EXPECT_FALSE(machine::dos::DriveExists('Z'));  // C: = / holds them again
  std::filesystem::current_path(start);
  machine::dos::ResetDrives();
  std::filesystem::remove_all(scratch);
}

}  // namespace
