#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/statvfs.h>

#include "machine/dos/files.h"
#include "temp_drive.h"

namespace machine::dos {
namespace {

class Directories : public testing::TempDriveTest {
 protected:
  void MapSecondDrive() {
    other_ = MakeTempDirectory();
    std::filesystem::create_directories(other_ / "Work");
    setenv("DOS_DRIVE_E", other_.c_str(), 1);
    ResetDrives();
  }

  void TearDown() override {
    TempDriveTest::TearDown();
    if (!other_.empty()) std::filesystem::remove_all(other_);
  }

  std::filesystem::path other_;
};

TEST_F(Directories, ChangeDirectoryMovesTheHostWorkingDirectory) {
  MakeDirectories("Sub/Deeper");
  ASSERT_EQ(ChangeDirectory("sub\\deeper"), Error::None);
  EXPECT_EQ(std::filesystem::current_path(), Host("Sub/Deeper"));
  EXPECT_EQ(CurrentDirectory().value, "SUB\\DEEPER");
  ASSERT_EQ(ChangeDirectory(".."), Error::None);
  EXPECT_EQ(std::filesystem::current_path(), Host("Sub"));
  ASSERT_EQ(ChangeDirectory("\\"), Error::None);
  EXPECT_EQ(CurrentDirectory().value, "");
  EXPECT_EQ(std::filesystem::current_path(), root_);
}

TEST_F(Directories, ChangeDirectoryRefusesWhatIsNoDirectory) {
  MakeFile("FILE.TXT");
  EXPECT_EQ(ChangeDirectory("FILE.TXT"), Error::PathNotFound);
  EXPECT_EQ(ChangeDirectory("NOSUCH"), Error::PathNotFound);
  EXPECT_EQ(ChangeDirectory(".."), Error::PathNotFound);
  EXPECT_EQ(ChangeDirectory("Q:\\"), Error::InvalidDrive);
  EXPECT_EQ(std::filesystem::current_path(), root_);
}

TEST_F(Directories, EachDriveKeepsItsOwnCurrentDirectory) {
  MapSecondDrive();
  MakeDirectories("Here");
  ASSERT_EQ(ChangeDirectory("HERE"), Error::None);
  ASSERT_EQ(ChangeDirectory("E:WORK"), Error::None);
  EXPECT_EQ(CurrentDrive(), 'D');
  EXPECT_EQ(std::filesystem::current_path(), Host("Here"));
  EXPECT_EQ(CurrentDirectory('e').value, "WORK");
  EXPECT_EQ(HostPath("E:FILE.TXT").value, (other_ / "Work" / "FILE.TXT").string());

  ASSERT_EQ(SelectDrive('e'), Error::None);
  EXPECT_EQ(CurrentDrive(), 'E');
  EXPECT_EQ(std::filesystem::current_path(), other_ / "Work");
  EXPECT_EQ(HostPath("D:X").value, Host("Here/X"));
  ASSERT_EQ(SelectDrive('D'), Error::None);
  EXPECT_EQ(std::filesystem::current_path(), Host("Here"));
  EXPECT_EQ(SelectDrive('Q'), Error::InvalidDrive);
  EXPECT_EQ(CurrentDrive(), 'D');
}

TEST_F(Directories, MakeDirectoryGivesDosNames) {
  EXPECT_EQ(MakeDirectory("newdirectory.long"), Error::None);
  EXPECT_TRUE(std::filesystem::is_directory(Host("NEWDIREC.LON")));
  EXPECT_EQ(MakeDirectory("NEWDIREC.LON"), Error::AccessDenied);
  MakeFile("FILE");
  EXPECT_EQ(MakeDirectory("file"), Error::AccessDenied);
  EXPECT_EQ(MakeDirectory("NOSUCH\\SUB"), Error::PathNotFound);
  EXPECT_EQ(MakeDirectory("BAD NAME"), Error::PathNotFound);
}

TEST_F(Directories, RemoveDirectoryKeepsWhatIsInUse) {
  MakeDirectories("EMPTY");
  MakeDirectories("FULL");
  MakeFile("FULL/X");
  MakeDirectories("CURRENT");
  EXPECT_EQ(RemoveDirectory("FULL"), Error::AccessDenied);
  EXPECT_EQ(RemoveDirectory("NOSUCH"), Error::PathNotFound);
  ASSERT_EQ(ChangeDirectory("CURRENT"), Error::None);
  EXPECT_EQ(RemoveDirectory("\\CURRENT"), Error::RemoveCurrentDirectory);
  EXPECT_EQ(RemoveDirectory("..\\empty"), Error::None);
  EXPECT_FALSE(HostExists("EMPTY"));
}

TEST_F(Directories, FreeSpaceIsCappedAtTwoGigabytes) {
  struct statvfs vfs {};
  ASSERT_EQ(statvfs(root_.c_str(), &vfs), 0);
  uint64_t available = static_cast<uint64_t>(vfs.f_bavail) * vfs.f_frsize;
  Outcome<int64_t> free_space = FreeSpace('D');
  ASSERT_TRUE(free_space.ok());
  EXPECT_LE(free_space.value, 2'147'483'647);
  if (available > 2'147'483'647u) {
    EXPECT_EQ(free_space.value, 2'147'483'647);
  } else {
    EXPECT_NEAR(static_cast<double>(free_space.value), static_cast<double>(available), 1e6);
  }
  EXPECT_EQ(FreeSpace('Q').error, Error::InvalidDrive);
}

// A 64 KB disk mounted in a directory of the drive: the drive's free space is its
// root's, the current directory's is the small disk's.
TEST_F(Directories, FreeSpaceInCurrentDirectoryIsOfTheDiskThatHoldsIt) {
  MakeDirectories("Small");
  if (mount("tmpfs", Host("Small").c_str(), "tmpfs", 0, "size=64k") != 0) GTEST_SKIP() << "mounting a tmpfs needs root";
  struct Unmount {
    std::filesystem::path at;
    ~Unmount() { umount2(at.c_str(), MNT_DETACH); }
  } unmount{Host("Small")};
  std::filesystem::create_directories(Host("Small/Sub"));
  ASSERT_EQ(ChangeDirectory("SMALL\\SUB"), Error::None);
  const Outcome<int64_t> here = FreeSpaceInCurrentDirectory();
  ASSERT_TRUE(here.ok());
  EXPECT_GT(here.value, 0);
  EXPECT_LE(here.value, 64 * 1024);
  EXPECT_GT(FreeSpace('D').value, 64 * 1024);
  ASSERT_EQ(ChangeDirectory("\\"), Error::None);
}

}  // namespace
}  // namespace machine::dos
