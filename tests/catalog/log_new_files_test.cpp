// The "Log New Files" command in a DOS sandbox: the confirmation, the keyboard
// buffer before the tape search, and a tape program that finds no tape and says so
// in a note, which the command shows in its box of notes and stops.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "catalog/commands.h"
#include "catalog/current_catalog.h"
#include "catalog/tape_driver.h"
#include "machine/console/headless.h"
#include "machine/console/key_codes.h"
#include "machine/console/keyboard.h"
#include "machine/dos/environment.h"
#include "catalog/listing_conversion.h"
#include "tests/catalog/logging_fixture.h"
#include "tests/support/dos_sandbox.h"

namespace catalog {
namespace {

using test_support::DosSandbox;

class LogNewFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    catalog::CommandLineParameter.clear();
    catalog::CurrentDataName.clear();
    catalog::SearchChoice = 0;
    setenv("TAPE", sandbox_.Host("NOTAPE").c_str(), 1);
    sandbox_.WriteFile("DATA/CAT.DTA", "");
  }
  void TearDown() override { unsetenv("TAPE"); }

  // The picker takes the typed name; the prompt gets the given keys.
  static void PickCatalogThenAnswer(std::initializer_list<machine::KeyWord> answer) {
    machine::headless::QueueText("CAT");
    machine::headless::QueueKey(machine::key::kEnter);
    machine::headless::QueueKeys(answer);
  }

  // The box of notes, still up while the command waits for its key: its heading on
  // row 12 and the tape program's reason on row 14, in white on red.
  void ExpectNoTapeBox() {
    const std::string heading = "Error - Nothing logged: no volume of the tape could be read";
    EXPECT_EQ(machine::headless::TextAt(4, 12, static_cast<int>(heading.size())), heading);
    EXPECT_EQ(machine::headless::AttributeAt(4, 12), 0x4F) << "white on red";
    const std::string reason = "no tape at " + sandbox_.Host("NOTAPE").string() + ": No such file or directory";
    EXPECT_EQ(machine::headless::TextAt(4, 14, static_cast<int>(reason.size())), reason);
  }

  DosSandbox sandbox_;
};

TEST_F(LogNewFilesTest, NoLeavesEverythingAndIsRememberedByThePrompt) {
  PickCatalogThenAnswer({machine::key::kEnter});
  LogNewFiles();
  EXPECT_EQ(machine::headless::PendingKeys(), 0u);
  EXPECT_EQ(machine::headless::TextAt(19, 10, 18), "Log new files? No ");
  EXPECT_EQ(catalog::SearchChoice, 1);
  EXPECT_FALSE(std::filesystem::exists(sandbox_.Host("TAPETMP.BAT")));
  EXPECT_FALSE(std::filesystem::exists(sandbox_.Host("DATA/CAT.IND")));
}

// A remembered Yes is taken by Enter. The search finds no tape: its note is shown,
// and the pass ends without a second batch or a listing.
// Keys to spare: the headless child runs may take one of the script as type-ahead.
TEST_F(LogNewFilesTest, RememberedYesRunsTheSearchAndNoTapeGivesNoListing) {
  catalog::SearchChoice = 2;
  PickCatalogThenAnswer({machine::key::kEnter, machine::key::kEnter, machine::key::kEnter,
                         machine::key::kEnter});
  LogNewFiles();
  EXPECT_EQ(catalog::SearchChoice, 2);
  EXPECT_NE(sandbox_.ReadFile("TAPETMP.BAT").find("TAPE.EXE search *.* /s /p >> TAPETMP.111"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(sandbox_.Host("TAPETMP.111")));
  EXPECT_FALSE(std::filesystem::exists(sandbox_.Host("TAPEDIR.TXT")));
  EXPECT_EQ(sandbox_.ReadFile("DATA/CAT.DTA"), "");
}

// What a run killed after reading the tape leaves: the per-volume listing and the
// search output of an old tape. This tape yields nothing, so nothing may be logged.
TEST_F(LogNewFilesTest, ListingsLeftByAnEarlierRunNeverReachTheCatalog) {
  sandbox_.WriteFile("TAPEDIR.TXT", "Volume title: OLD TAPE\r\nOLD.TXT                  3  12-20-26   8:27a\r\n");
  sandbox_.WriteFile("TAPETMP.111", "Volume title: OLD TAPE\r\n");
  catalog::SearchChoice = 2;
  PickCatalogThenAnswer({machine::key::kEnter});
  EXPECT_THROW(LogNewFiles(), machine::headless::KeysExhausted);
  ExpectNoTapeBox();
  EXPECT_EQ(sandbox_.ReadFile("TAPETMP.BAT").find("/v="), std::string::npos) << "no volume counted";
  EXPECT_FALSE(std::filesystem::exists(sandbox_.Host("TAPEDIR.TXT")));
  EXPECT_EQ(sandbox_.ReadFile("DATA/CAT.DTA"), "");
  EXPECT_FALSE(std::filesystem::exists(sandbox_.Host("DATA/CAT.IND")));
}

// A search that left no output at all (here the command interpreter could not be
// started) ends the pass at its message, which the Enter queued for the search does
// not answer: no listing can follow, so the conversion's message of a missing tape
// program never comes after it.
TEST_F(LogNewFilesTest, NoTapeFoundEndsThePassAtItsMessage) {
  const std::optional<std::string> interpreter = machine::dos::GetEnvironment("COMSPEC");
  machine::dos::SetEnvironment("COMSPEC", "C:\\NOWHERE\\COMMAND.COM");
  catalog::SearchChoice = 2;
  PickCatalogThenAnswer({machine::key::kEnter});
  EXPECT_THROW(LogNewFiles(), machine::headless::KeysExhausted) << "the message waits for the user's key";
  EXPECT_EQ(machine::headless::TextAt(20, 24, 22), "Error - No tape found!");

  // The answer; a key taken as type-ahead, which queuing the Enter discards; the message's.
  PickCatalogThenAnswer({machine::key::kEnter, machine::key::kEnter, machine::key::kEnter});
  EXPECT_NO_THROW(LogNewFiles()) << "one message, one key";
  machine::dos::SetEnvironment("COMSPEC", interpreter.value_or(""));
  EXPECT_EQ(sandbox_.ReadFile("TAPETMP.BAT").find("/v="), std::string::npos) << "no volume listing";
  EXPECT_FALSE(std::filesystem::exists(sandbox_.Host("TAPEDIR.TXT")));
  EXPECT_EQ(sandbox_.ReadFile("DATA/CAT.DTA"), "");
  EXPECT_FALSE(std::filesystem::exists(sandbox_.Host("DATA/CAT.IND")));
}

// Before the tape is read, each catalog file must open, or be creatable where it is
// missing; only the program's own DATA directory is made. No key is given: the
// message of the case is still up when the command waits.
TEST_F(LogNewFilesTest, ACatalogThatCannotBeWrittenIsRefusedBeforeTheTapeIsRead) {
  namespace fs = std::filesystem;
  struct Case {
    const char* plain_file;  // made as a file (after DATA is removed)
    const char* directory;   // made as a directory
    const char* typed;
    const char* message;
    bool tape_read;
  };
  const Case cases[] = {
      {nullptr, nullptr, "CAT", nullptr, true},  // DATA made; the box of notes tells of the tape
      {nullptr, nullptr, "NODIR\\CAT", "Error - Can't create NODIR\\CAT.DTA!", false},
      {"DATA/PLAIN", nullptr, "DATA\\PLAIN\\CAT", "Error - Can't create DATA\\PLAIN\\CAT.DTA!", false},
      {"DATA", nullptr, "CAT", "Error - Can't create DATA\\CAT.DTA!", false},
      {nullptr, "DATA/CAT.DTA", "CAT", "Error - Can't open DATA\\CAT.DTA!", false},
      {nullptr, "DATA/CAT.IND", "CAT", "Error - Can't open DATA\\CAT.IND!", false},
  };
  for (const Case& c : cases) {
    fs::remove_all(sandbox_.Host("DATA"));
    fs::remove(sandbox_.Host("TAPETMP.BAT"));
    if (c.plain_file != nullptr) sandbox_.WriteFile(c.plain_file, "x");
    if (c.directory != nullptr) fs::create_directories(sandbox_.Host(c.directory));
    catalog::SearchChoice = 2;
    machine::headless::QueueText(c.typed);
    machine::headless::QueueKeys({machine::key::kEnter, machine::key::kEnter});
    EXPECT_THROW(LogNewFiles(), machine::headless::KeysExhausted) << c.typed;
    if (c.message == nullptr) {
      ExpectNoTapeBox();
    } else {
      const std::string message = c.message;
      EXPECT_EQ(machine::headless::TextAt(20, 24, static_cast<int>(message.size())), message);
      EXPECT_EQ(machine::headless::AttributeAt(20, 24), 0x4F) << "white on red";
    }
    EXPECT_EQ(fs::exists(sandbox_.Host("TAPETMP.BAT")), c.tape_read) << c.typed;
    EXPECT_TRUE(!c.tape_read || fs::is_directory(sandbox_.Host("DATA"))) << "DATA made";
    EXPECT_FALSE(fs::exists(sandbox_.Host("NODIR")));
    EXPECT_FALSE(fs::is_regular_file(sandbox_.Host("DATA/CAT.DTA"))) << "no listing, no catalog";
    EXPECT_FALSE(fs::is_regular_file(sandbox_.Host("DATA/CAT.IND")));
  }
}

// The catalog's index already holds 65,535 titles: Monday is the last volume a
// record can name, Tuesday would be past it. The pass says so and changes nothing.
using VolumeLimit = fixture::LoggingFixture;
TEST_F(VolumeLimit, ATapePastTheVolumesARecordNamesLeavesTheCatalogAsItWas) {
  std::string titles;
  for (uint32_t k = 0; k < kLastVolume; ++k) titles += fixture::Title("Old tape " + std::to_string(k));
  before_.index = titles;
  Restore(before_);
  EXPECT_FALSE(LogTape());
  const std::string message = "Error - More than 65,536 volumes, too many for one catalog!";
  EXPECT_EQ(machine::headless::TextAt(20, 24, static_cast<int>(message.size())), message);
  EXPECT_EQ(Now(), before_);
  for (const char* gone : {"TAPEDIR.TXT", "DATA/CAT.$$$", "DATA/CAT.$$I"}) {
    EXPECT_FALSE(std::filesystem::exists(sandbox_.Host(gone))) << gone;
  }
}

TEST(TapeDriver, OneEnterWaitsWhatWasTypedBeforeDiscarded) {
  DosSandbox sandbox;
  machine::StuffKey(machine::MakeKey(0x1E, 'a'));
  machine::StuffKey(machine::MakeKey(0x30, 'b'));
  QueueOneEnter();
  EXPECT_EQ(machine::PeekBiosData(0x1A), 0x1E);
  EXPECT_EQ(machine::PeekBiosData(0x1C), 0x20);
  EXPECT_EQ(machine::TakeBufferedKeys(), std::vector<machine::KeyWord>{13});
}

}  // namespace
}  // namespace catalog
