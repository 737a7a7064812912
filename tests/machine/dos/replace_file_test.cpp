// Commit and ReplaceFile: the two steps of rewriting a file safely.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "machine/dos/files.h"
#include "temp_drive.h"

namespace machine::dos {
namespace {

class ReplaceFileTest : public testing::TempDriveTest {
 protected:
  static std::span<const uint8_t> Bytes(std::string_view text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
  }
  std::size_t EntriesIn(std::string_view relative) const {
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(root_ / relative)) ++count;
    return count;
  }
};

// The work file is made beside the catalog with the catalog's own stem.
TEST_F(ReplaceFileTest, TheNewFileTakesTheExistingNameWhateverItsCase) {
  MakeFile("Data/Cat.dta", "old catalog");
  const Outcome<Handle> work = Create("DATA\\CAT.$$$");
  ASSERT_TRUE(work.ok());
  EXPECT_EQ(Write(work.value, Bytes("new catalog")).value, 11u);
  EXPECT_EQ(Close(work.value), Error::None);
  EXPECT_TRUE(HostExists("Data/Cat.$$$"));
  EXPECT_EQ(ReplaceFile("DATA\\CAT.$$$", "data\\cat.DTA"), Error::None);
  EXPECT_EQ(HostContents("Data/Cat.dta"), "new catalog");
  EXPECT_EQ(EntriesIn("Data"), 1u);  // no second spelling of the name beside it
}

TEST_F(ReplaceFileTest, AMissingTargetIsCreatedUnderItsDosName) {
  MakeFile("new.tmp", "x");
  EXPECT_EQ(ReplaceFile("NEW.TMP", "longername.text"), Error::None);
  EXPECT_EQ(HostContents("LONGERNA.TEX"), "x");
  EXPECT_FALSE(HostExists("new.tmp"));
}

TEST_F(ReplaceFileTest, RefusalsLeaveBothFilesAsTheyWere) {
  MakeFile("SOURCE.TXT", "source");
  MakeFile("RO.TXT", "read-only");
  chmod(Host("RO.TXT").c_str(), 0444);
  MakeDirectories("DIR");
  MakeFile("DIR/INSIDE.TXT", "inside");
  struct Case {
    const char* from;
    const char* to;
    Error error;
  };
  const Case cases[] = {
      {"MISSING.TXT", "SOURCE.TXT", Error::FileNotFound},
      {"NOSUCH\\A.TXT", "SOURCE.TXT", Error::PathNotFound},
      {"DIR", "SOURCE.TXT", Error::AccessDenied},
      {"SOURCE.TXT", "DIR", Error::AccessDenied},
      {"SOURCE.TXT", "RO.TXT", Error::AccessDenied},
      {"SOURCE.TXT", "NUL", Error::AccessDenied},
      {"SOURCE.TXT", "NOSUCH\\X.TXT", Error::PathNotFound},
      {"SOURCE.TXT", "BAD+NAME.TXT", Error::PathNotFound},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ReplaceFile(c.from, c.to), c.error) << c.from << " -> " << c.to;
  }
  EXPECT_EQ(HostContents("SOURCE.TXT"), "source");
  EXPECT_EQ(HostContents("RO.TXT"), "read-only");
  EXPECT_EQ(HostContents("DIR/INSIDE.TXT"), "inside");
}

TEST_F(ReplaceFileTest, NeverAcrossDrives) {
  const std::filesystem::path other = MakeTempDirectory();
  setenv("DOS_DRIVE_E", other.c_str(), 1);
  ResetDrives();
  MakeFile("A.TXT", "a");
  std::ofstream(other / "A.TXT") << "e";
  EXPECT_EQ(ReplaceFile("A.TXT", "E:\\A.TXT"), Error::NotSameDevice);
  EXPECT_EQ(HostContents("A.TXT"), "a");
  std::filesystem::remove_all(other);
}

// A handle still open on the old file keeps reading the old contents.
TEST_F(ReplaceFileTest, AnOpenHandleOnTheOldFileStillReadsIt) {
  MakeFile("CAT.DTA", "old");
  MakeFile("CAT.NEW", "new");
  const Outcome<Handle> old_file = Open("CAT.DTA", OpenMode(kRead, kDenyNone));
  ASSERT_TRUE(old_file.ok());
  EXPECT_EQ(ReplaceFile("CAT.NEW", "CAT.DTA"), Error::None);
  uint8_t buffer[8] = {};
  EXPECT_EQ(Read(old_file.value, buffer).value, 3u);
  EXPECT_EQ(std::string(buffer, buffer + 3), "old");
  EXPECT_EQ(Close(old_file.value), Error::None);
  EXPECT_EQ(HostContents("CAT.DTA"), "new");
}

TEST_F(ReplaceFileTest, CommitTakesFilesAndDevicesButNoClosedHandle) {
  const Outcome<Handle> file = Create("WORK.$$$");
  ASSERT_TRUE(file.ok());
  EXPECT_EQ(Write(file.value, Bytes("written")).value, 7u);
  EXPECT_EQ(Commit(file.value), Error::None);
  EXPECT_EQ(HostContents("WORK.$$$"), "written");
  EXPECT_EQ(Close(file.value), Error::None);
  EXPECT_EQ(Commit(file.value), Error::InvalidHandle);

  const Outcome<Handle> null_device = Open("NUL", OpenMode(kWrite, kDenyNone));
  ASSERT_TRUE(null_device.ok());
  EXPECT_EQ(Commit(null_device.value), Error::None);
  EXPECT_EQ(Close(null_device.value), Error::None);
}

}  // namespace
}  // namespace machine::dos
