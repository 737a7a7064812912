#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "machine/dos/devices.h"
#include "machine/dos/files.h"
#include "temp_drive.h"

namespace machine::dos {
namespace {

class FileIo : public testing::TempDriveTest {
 protected:
  static std::span<const uint8_t> Bytes(std::string_view text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
  }

  static std::string ReadAll(Handle handle, std::size_t room = 64) {
    std::vector<uint8_t> buffer(room);
    Outcome<uint32_t> got = Read(handle, buffer);
    EXPECT_TRUE(got.ok());
    return std::string(buffer.begin(), buffer.begin() + got.value);
  }

  void MakeReadOnly(std::string_view relative) const { chmod(Host(relative).c_str(), 0444); }
};

// A duplicate shares the file's position and outlives the handle it came from; a
// forced duplicate closes what its target held and takes the target's number, as a
// program redirects handle 1 and puts it back.
TEST_F(FileIo, DuplicatesShareThePositionAndForcedOnesReplaceTheirTarget) {
  Outcome<Handle> first = Create("LOG.TXT");
  ASSERT_TRUE(first.ok());
  Outcome<Handle> copy = Duplicate(first.value);
  ASSERT_TRUE(copy.ok());
  EXPECT_NE(copy.value, first.value);
  EXPECT_EQ(Write(first.value, Bytes("one ")).value, 4u);
  EXPECT_EQ(Write(copy.value, Bytes("two")).value, 3u);
  EXPECT_EQ(Seek(copy.value, 0, Origin::kCurrent).value, 7u);
  EXPECT_EQ(Close(first.value), Error::None);
  EXPECT_EQ(Write(copy.value, Bytes("!")).value, 1u);

  Outcome<Handle> other = Create("OTHER.TXT");
  ASSERT_TRUE(other.ok());
  EXPECT_EQ(ForceDuplicate(copy.value, other.value), Error::None);
  EXPECT_EQ(Write(other.value, Bytes(" three")).value, 6u);
  EXPECT_EQ(Close(copy.value), Error::None);
  EXPECT_EQ(Close(other.value), Error::None);
  EXPECT_EQ(HostContents("LOG.TXT"), "one two! three");
  EXPECT_EQ(HostContents("OTHER.TXT"), "");

  EXPECT_EQ(Duplicate(first.value).error, Error::InvalidHandle) << "a closed handle";
  EXPECT_EQ(ForceDuplicate(first.value, other.value), Error::InvalidHandle);
  EXPECT_EQ(ForceDuplicate(0, -1), Error::InvalidHandle);
}

// The null device has a host descriptor too, for a child program started on it.
TEST_F(FileIo, DevicesDuplicateAsTheyOpen) {
  Outcome<Handle> null = Open("NUL", OpenMode(kWrite, kDenyNone));
  ASSERT_TRUE(null.ok());
  EXPECT_TRUE(HostDescriptor(null.value).ok());
  Outcome<Handle> copy = Duplicate(null.value);
  ASSERT_TRUE(copy.ok());
  EXPECT_EQ(Write(copy.value, Bytes("gone")).value, 4u);
  EXPECT_EQ(Close(copy.value), Error::None);
  EXPECT_EQ(Close(null.value), Error::None);
  EXPECT_EQ(HostDescriptor(null.value).error, Error::InvalidHandle);
}

TEST_F(FileIo, WritesSeeksAndReadsBack) {
  Outcome<Handle> handle = Create("DATA.DTA");
  ASSERT_TRUE(handle.ok());
  EXPECT_EQ(Write(handle.value, Bytes("hello world")).value, 11u);
  EXPECT_EQ(FileSize(handle.value).value, 11u);
  EXPECT_EQ(Seek(handle.value, 6, Origin::kStart).value, 6u);
  EXPECT_EQ(ReadAll(handle.value), "world");
  EXPECT_EQ(ReadAll(handle.value), "");  // at the end: no bytes, no error
  EXPECT_EQ(Seek(handle.value, -5, Origin::kEnd).value, 6u);
  EXPECT_EQ(Seek(handle.value, 2, Origin::kCurrent).value, 8u);
  EXPECT_EQ(Seek(handle.value, 100, Origin::kStart).value, 100u);
  EXPECT_EQ(ReadAll(handle.value), "");  // past the end is no error here
  EXPECT_EQ(Close(handle.value), Error::None);
  EXPECT_EQ(HostContents("DATA.DTA"), "hello world");
}

TEST_F(FileIo, AnEmptyWriteTruncatesAtThePosition) {
  MakeFile("CUT.TXT", "0123456789");
  Outcome<Handle> handle = Open("cut.txt", OpenMode(kReadWrite, kDenyNone));
  ASSERT_TRUE(handle.ok());
  IgnoreError(Seek(handle.value, 4, Origin::kStart));
  EXPECT_EQ(Write(handle.value, {}).value, 0u);
  EXPECT_EQ(FileSize(handle.value).value, 4u);
  IgnoreError(Close(handle.value));
  EXPECT_EQ(HostContents("CUT.TXT"), "0123");
}

TEST_F(FileIo, CreateTruncatesAnExistingFileUnderItsHostName) {
  MakeFile("Report.txt", "old contents");
  Outcome<Handle> handle = Create("REPORT.TXT");
  ASSERT_TRUE(handle.ok());
  IgnoreError(Write(handle.value, Bytes("new")));
  IgnoreError(Close(handle.value));
  EXPECT_EQ(HostContents("Report.txt"), "new");
  EXPECT_FALSE(HostExists("REPORT.TXT"));
}

TEST_F(FileIo, KeepsTheOpenModeAndRefusesTheOtherDirection) {
  MakeFile("F.TXT", "abc");
  Outcome<Handle> reader = Open("F.TXT", OpenMode(kRead, kDenyNone));
  Outcome<Handle> writer = Open("F.TXT", OpenMode(kWrite, kDenyNone));
  Outcome<Handle> both = Open("F.TXT", OpenMode(kReadWrite, kDenyNone));
  ASSERT_TRUE(reader.ok() && writer.ok() && both.ok());
  EXPECT_EQ(OpenModeOf(reader.value), 0x40);
  EXPECT_EQ(OpenModeOf(both.value), 66);
  EXPECT_EQ(Write(reader.value, Bytes("x")).error, Error::AccessDenied);
  uint8_t buffer[4];
  EXPECT_EQ(Read(writer.value, buffer).error, Error::AccessDenied);
  EXPECT_EQ(ReadAll(both.value), "abc");
  for (Handle h : {reader.value, writer.value, both.value}) EXPECT_EQ(Close(h), Error::None);
  EXPECT_EQ(Open("F.TXT", 3).error, Error::InvalidAccessCode);
  EXPECT_EQ(Open("F.TXT", 0x50).error, Error::InvalidAccessCode);
}

TEST_F(FileIo, ReadOnlyFilesAndDirectoriesAreRefusedForWriting) {
  MakeFile("RO.TXT", "keep");
  MakeReadOnly("RO.TXT");
  MakeDirectories("DIR");
  EXPECT_EQ(Open("RO.TXT", OpenMode(kWrite, kDenyNone)).error, Error::AccessDenied);
  EXPECT_EQ(Create("RO.TXT").error, Error::AccessDenied);
  EXPECT_EQ(Delete("RO.TXT"), Error::AccessDenied);
  EXPECT_EQ(Open("DIR", OpenMode(kRead, kDenyNone)).error, Error::AccessDenied);
  EXPECT_EQ(Create("DIR").error, Error::AccessDenied);
  Outcome<Handle> reader = Open("RO.TXT", OpenMode(kRead, kDenyNone));
  ASSERT_TRUE(reader.ok());
  IgnoreError(Close(reader.value));
  EXPECT_EQ(HostContents("RO.TXT"), "keep");
}

TEST_F(FileIo, CreatingReadOnlyLeavesTheNewHandleWritable) {
  Outcome<Handle> handle = Create("NEW.TXT", attr::kReadOnly);
  ASSERT_TRUE(handle.ok());
  EXPECT_EQ(Write(handle.value, Bytes("data")).value, 4u);
  IgnoreError(Close(handle.value));
  EXPECT_EQ(Attributes("NEW.TXT").value, attr::kReadOnly | attr::kArchive);
  EXPECT_EQ(HostContents("NEW.TXT"), "data");
}

TEST_F(FileIo, HandlesAreTheLowestFreeAndRunOut) {
  std::vector<Handle> handles;
  Outcome<Handle> next;
  while ((next = Open("NUL", OpenMode(kRead, kDenyNone))).ok()) handles.push_back(next.value);
  EXPECT_EQ(next.error, Error::TooManyOpenFiles);
  ASSERT_GE(handles.size(), 20u);
  EXPECT_EQ(handles.front(), 5);
  IgnoreError(Close(handles[3]));
  EXPECT_EQ(Open("NUL", OpenMode(kRead, kDenyNone)).value, handles[3]);
  for (Handle h : handles) EXPECT_EQ(Close(h), Error::None);
  EXPECT_EQ(Close(handles[0]), Error::InvalidHandle);
  uint8_t buffer[1];
  EXPECT_EQ(Read(77, buffer).error, Error::InvalidHandle);
}

TEST_F(FileIo, RenamesWithinADriveAcrossDirectories) {
  MakeFile("OLD.TXT", "x");
  MakeFile("TAKEN.TXT", "y");
  MakeDirectories("Sub");
  EXPECT_EQ(Rename("old.txt", "sub\\newlongname.txt"), Error::None);
  EXPECT_EQ(HostContents("Sub/NEWLONGN.TXT"), "x");
  EXPECT_EQ(Rename("SUB\\NEWLONGN.TXT", "TAKEN.TXT"), Error::AccessDenied);
  EXPECT_EQ(Rename("MISSING.TXT", "OTHER.TXT"), Error::FileNotFound);
  EXPECT_EQ(Rename("TAKEN.TXT", "NOSUCH\\X.TXT"), Error::PathNotFound);
  EXPECT_EQ(Rename("TAKEN.TXT", "BAD+NAME.TXT"), Error::PathNotFound);
}

TEST_F(FileIo, RenameToAnotherDriveIsNotTheSameDevice) {
  std::filesystem::path other = MakeTempDirectory();
  setenv("DOS_DRIVE_E", other.c_str(), 1);
  ResetDrives();
  MakeFile("A.TXT");
  EXPECT_EQ(Rename("A.TXT", "E:\\A.TXT"), Error::NotSameDevice);
  std::filesystem::remove_all(other);
}

TEST_F(FileIo, DeleteRemovesFilesOnly) {
  MakeFile("Gone.txt");
  MakeDirectories("DIR");
  EXPECT_EQ(Delete("GONE.TXT"), Error::None);
  EXPECT_FALSE(HostExists("Gone.txt"));
  EXPECT_EQ(Delete("GONE.TXT"), Error::FileNotFound);
  EXPECT_EQ(Delete("DIR"), Error::AccessDenied);
  EXPECT_EQ(Delete("NOSUCH\\X"), Error::PathNotFound);
}

TEST_F(FileIo, AttributesFollowTheHostEntry) {
  MakeFile(".hidden");
  MakeFile("PLAIN.TXT");
  MakeFile("RO.TXT");
  MakeReadOnly("RO.TXT");
  MakeDirectories("DIR");
  EXPECT_EQ(Attributes("HID~B54C").value, attr::kHidden | attr::kArchive);  // ".hidden"
  EXPECT_EQ(Attributes("plain.txt").value, attr::kArchive);
  EXPECT_EQ(Attributes("RO.TXT").value, attr::kReadOnly | attr::kArchive);
  EXPECT_EQ(Attributes("DIR").value, attr::kDirectory);
  EXPECT_EQ(Attributes("NONE.TXT").error, Error::FileNotFound);
}

// Under a file size limit (ulimit -f) a write past it is the disk-full short count,
// then the write error, and the program lives on to report it.
TEST_F(FileIo, AWritePastTheFileSizeLimitIsAWriteError) {
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    signal(SIGXFSZ, SIG_DFL);
    ResetDrives();
    const rlimit limit{4096, 4096};
    setrlimit(RLIMIT_FSIZE, &limit);
    Outcome<Handle> handle = Create("BIG.DAT");
    const std::vector<uint8_t> block(6000, 'x');
    const bool short_count = handle.ok() && Write(handle.value, block).value == 4096u;
    const bool write_error = handle.ok() && Write(handle.value, block).error == Error::DiskWriteError;
    _exit(short_count && write_error ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(std::filesystem::file_size(Host("BIG.DAT")), 4096u);
}

TEST_F(FileIo, DateAndTimeRoundTrip) {
  Outcome<Handle> handle = Create("STAMP.TXT");
  ASSERT_TRUE(handle.ok());
  // 15 March 1994, 13:45:30.
  const uint32_t stamp = (14u << 9 | 3u << 5 | 15u) << 16 | (13u << 11 | 45u << 5 | 15u);
  EXPECT_EQ(SetFileDateTime(handle.value, stamp), Error::None);
  EXPECT_EQ(FileDateTime(handle.value).value, stamp);
  IgnoreError(Close(handle.value));
}

class PrinterDevice : public FileIo {
 protected:
  void TearDown() override {
    UnregisterPrinterDevice();
    FileIo::TearDown();
  }
};

TEST_F(PrinterDevice, WithoutASinkPrnIsRefused) {
  EXPECT_EQ(Open("PRN", OpenMode(kWrite, kDenyNone)).error, Error::AccessDenied);
  EXPECT_EQ(Create("prn").error, Error::AccessDenied);
}

TEST_F(PrinterDevice, BytesGoToTheRegisteredSink) {
  std::string printed;
  std::vector<std::string> events;
  RegisterPrinterDevice({
      [&] { events.push_back("open"); return Outcome<int>(7); },
      [&](int job, std::span<const uint8_t> data) {
        events.push_back("write " + std::to_string(job));
        printed.append(data.begin(), data.end());
        return Error::None;
      },
      [&](int job) { events.push_back("close " + std::to_string(job)); return Error::None; },
  });
  for (const char* name : {"PRN", "lpt1"}) {
    Outcome<Handle> handle = Open(name, OpenMode(kWrite, kDenyNone));
    ASSERT_TRUE(handle.ok()) << name;
    EXPECT_EQ(Write(handle.value, Bytes("line\r\n")).value, 6u);
    EXPECT_EQ(Close(handle.value), Error::None);
  }
  EXPECT_EQ(printed, "line\r\nline\r\n");
  EXPECT_EQ(events, (std::vector<std::string>{"open", "write 7", "close 7", "open", "write 7", "close 7"}));
  EXPECT_FALSE(HostExists("PRN"));
}

}  // namespace
}  // namespace machine::dos

namespace machine::dos {
namespace {

class Sharing : public testing::TempDriveTest {};

TEST_F(Sharing, DenyModesRefuseConflictingOpensAndDenyNoneNothing) {
  MakeFile("SHARED.DTA", "data");
  struct Case {
    uint8_t first;
    uint8_t second;
    Error expected;
  };
  const Case cases[] = {
      {OpenMode(kReadWrite, kDenyNone), OpenMode(kReadWrite, kDenyNone), Error::None},
      {OpenMode(kReadWrite, kCompatibility), OpenMode(kReadWrite, kDenyNone), Error::None},
      {OpenMode(kRead, kDenyAll), OpenMode(kRead, kDenyNone), Error::SharingViolation},
      {OpenMode(kRead, kDenyWrite), OpenMode(kRead, kDenyNone), Error::None},
      {OpenMode(kRead, kDenyWrite), OpenMode(kWrite, kDenyNone), Error::SharingViolation},
      {OpenMode(kRead, kDenyRead), OpenMode(kWrite, kDenyNone), Error::None},
      {OpenMode(kWrite, kDenyNone), OpenMode(kRead, kDenyWrite), Error::SharingViolation},
  };
  for (const Case& c : cases) {
    Outcome<Handle> first = Open("SHARED.DTA", c.first);
    ASSERT_TRUE(first.ok());
    Outcome<Handle> second = Open("shared.dta", c.second);
    EXPECT_EQ(second.error, c.expected) << int(c.first) << " then " << int(c.second);
    if (second.ok()) IgnoreError(Close(second.value));
    IgnoreError(Close(first.value));
  }
}

TEST_F(Sharing, ARefusedCreateLeavesTheFileAlone) {
  MakeFile("KEEP.DTA", "data");
  Outcome<Handle> guard = Open("KEEP.DTA", OpenMode(kRead, kDenyWrite));
  ASSERT_TRUE(guard.ok());
  EXPECT_EQ(Create("KEEP.DTA").error, Error::SharingViolation);
  IgnoreError(Close(guard.value));
  EXPECT_EQ(HostContents("KEEP.DTA"), "data");
}

}  // namespace
}  // namespace machine::dos
