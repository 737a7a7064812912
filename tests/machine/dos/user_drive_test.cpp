#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "machine/dos/environment.h"
#include "machine/dos/files.h"

namespace machine::dos {
namespace {

namespace fs = std::filesystem;

// A scratch home with the per-user drive under HOME and one under an XDG data
// directory, a directory beside the drive whose name starts like it, and a directory
// for DOS_DRIVE_C. Each case sets the environment and the working directory of a
// start and reads the drive table as a starting program would.
class UserDrive : public ::testing::Test {
 protected:
  enum class Setting { kUnset, kAbsolute, kRelative };
  enum class Place { kHomeDriveTape, kHomeDriveRoot, kDataDriveTape, kBesideHomeDrive, kElsewhere };
  enum class DriveC { kHomeDrive, kDataDrive, kHostRoot, kChosen };

  void SetUp() override {
    start_ = fs::current_path();
    for (const char* name : kSaved) {
      if (const char* value = std::getenv(name)) saved_[Index(name)] = value;
    }
    std::string pattern = (fs::temp_directory_path() / "vuXXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    scratch_ = fs::canonical(pattern);
    fs::create_directories(HomeDrive() / "TAPE");
    fs::create_directories(DataDrive() / "TAPE");
    fs::create_directories(scratch_ / "home/.local/share/vaultix/CX");
    fs::create_directories(scratch_ / "chosen");
    fs::create_directories(scratch_ / "elsewhere");
  }

  void TearDown() override {
    fs::current_path(start_);
    for (const char* name : kSaved) {
      const std::optional<std::string>& value = saved_[Index(name)];
      if (value) {
        setenv(name, value->c_str(), 1);
      } else {
        unsetenv(name);
      }
    }
    ResetDrives();
    ResetEnvironment();
    fs::remove_all(scratch_);
  }

  fs::path HomeDrive() const { return scratch_ / "home/.local/share/vaultix/C"; }
  fs::path DataDrive() const { return scratch_ / "data/vaultix/C"; }

  fs::path PlaceOf(Place place) const {
    switch (place) {
      case Place::kHomeDriveTape: return HomeDrive() / "TAPE";
      case Place::kHomeDriveRoot: return HomeDrive();
      case Place::kDataDriveTape: return DataDrive() / "TAPE";
      case Place::kBesideHomeDrive: return scratch_ / "home/.local/share/vaultix/CX";
      case Place::kElsewhere: return scratch_ / "elsewhere";
    }
    return {};
  }

  std::string RootOf(DriveC drive) const {
    switch (drive) {
      case DriveC::kHomeDrive: return HomeDrive().string();
      case DriveC::kDataDrive: return DataDrive().string();
      case DriveC::kHostRoot: return "/";
      case DriveC::kChosen: return (scratch_ / "chosen").string();
    }
    return {};
  }

  // What a child program is told of drive C:.
  static std::optional<std::string> ChildDriveC() {
    for (const std::string& entry : ChildEnvironment()) {
      if (entry.starts_with("DOS_DRIVE_C=")) return entry.substr(12);
    }
    return std::nullopt;
  }

  static constexpr const char* kSaved[] = {"HOME", "XDG_DATA_HOME", "DOS_DRIVE_C"};
  static std::size_t Index(const char* name) {
    for (std::size_t i = 0; i < std::size(kSaved); ++i) {
      if (std::string_view(kSaved[i]) == name) return i;
    }
    return 0;
  }

  fs::path start_;
  fs::path scratch_;
  std::optional<std::string> saved_[std::size(kSaved)];
};

TEST_F(UserDrive, DriveCIsThePerUserDriveOnlyForAStartInsideIt) {
  struct Case {
    const char* name;
    bool home;                // HOME names the scratch home; otherwise it is unset
    Setting xdg_data_home;    // absolute: scratch/data; relative: "data"
    bool dos_drive_c;         // DOS_DRIVE_C names scratch/chosen
    Place start;
    DriveC drive_c;
    const char* directory;    // C:'s current directory, where the start is on C:
  };
  const Case cases[] = {
      {"installed directory", true, Setting::kUnset, false, Place::kHomeDriveTape, DriveC::kHomeDrive, "TAPE"},
      {"drive's own root", true, Setting::kUnset, false, Place::kHomeDriveRoot, DriveC::kHomeDrive, ""},
      {"XDG data directory", true, Setting::kAbsolute, false, Place::kDataDriveTape, DriveC::kDataDrive, "TAPE"},
      {"XDG data directory wins over HOME", true, Setting::kAbsolute, false, Place::kHomeDriveTape,
       DriveC::kHostRoot, nullptr},
      {"relative XDG data directory is ignored", true, Setting::kRelative, false, Place::kHomeDriveTape,
       DriveC::kHomeDrive, "TAPE"},
      {"beside the drive, same leading name", true, Setting::kUnset, false, Place::kBesideHomeDrive,
       DriveC::kHostRoot, nullptr},
      {"outside the drive", true, Setting::kUnset, false, Place::kElsewhere, DriveC::kHostRoot, nullptr},
      {"no HOME", false, Setting::kUnset, false, Place::kHomeDriveTape, DriveC::kHostRoot, nullptr},
      {"DOS_DRIVE_C wins inside the drive", true, Setting::kUnset, true, Place::kHomeDriveTape, DriveC::kChosen,
       nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.home) {
      setenv("HOME", (scratch_ / "home").c_str(), 1);
    } else {
      unsetenv("HOME");
    }
    switch (c.xdg_data_home) {
      case Setting::kUnset: unsetenv("XDG_DATA_HOME"); break;
      case Setting::kAbsolute: setenv("XDG_DATA_HOME", (scratch_ / "data").c_str(), 1); break;
      case Setting::kRelative: setenv("XDG_DATA_HOME", "data", 1); break;
    }
    if (c.dos_drive_c) {
      setenv("DOS_DRIVE_C", (scratch_ / "chosen").c_str(), 1);
    } else {
      unsetenv("DOS_DRIVE_C");
    }
    fs::current_path(PlaceOf(c.start));
    ResetDrives();
    ResetEnvironment();

    const std::string root = RootOf(c.drive_c);
    EXPECT_EQ(HostPath("C:\\").value, root);
    if (c.directory != nullptr) {
      EXPECT_EQ(CurrentDrive(), 'C');
      EXPECT_EQ(CurrentDirectory('C').value, c.directory);
    }
    // A child sees the same drive C: wherever it starts.
    const bool told = c.drive_c == DriveC::kHomeDrive || c.drive_c == DriveC::kDataDrive || c.dos_drive_c;
    EXPECT_EQ(ChildDriveC(), told ? std::optional<std::string>(root) : std::nullopt);
  }
}

// A DOS program that removes DOS_DRIVE_C from its environment passes that on.
TEST_F(UserDrive, ChildrenAreNotToldTheDriveADosProgramRemoved) {
  setenv("HOME", (scratch_ / "home").c_str(), 1);
  unsetenv("XDG_DATA_HOME");
  unsetenv("DOS_DRIVE_C");
  fs::current_path(HomeDrive() / "TAPE");
  ResetDrives();
  ResetEnvironment();
  SetEnvironment("DOS_DRIVE_C", "");
  EXPECT_EQ(ChildDriveC(), std::nullopt);
}

}  // namespace
}  // namespace machine::dos
