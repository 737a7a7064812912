/*
 * Runs PickFile against a real directory tree that is mapped to drive C: for the length of a test.
 * Pick queues the keys and calls PickFile, which lists directories and matching files, follows the
 * keys and returns a DOS path, or an empty string when nothing is chosen. A script without a
 * closing key makes it throw KeysExhausted with the picker still on screen, and the layout tests
 * rely on that to look at it. The tree, the current directory and DOS_DRIVE_C are process-wide, so
 * TearDown has to put them back.
 */
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "machine/console/key_codes.h"
#include "machine/dos/files.h"
#include "platform/menu.h"
#include "screen_fixture.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
namespace key = machine::key;
using testing::AttrAt;
using testing::Text;

// Drive C: is a temporary tree; the current directory is C:\CMS, which holds the
// catalogs in DATA:
//   CMS\TOP.DTA  CMS\DATA\{BACKUP1.DTA, BACKUP2.DTA, NOTES.TXT, OLD\ARCH.DTA, EMPTY\}
class PickFileTest : public testing::ColourScreen {
 protected:
  // The tree comes first, then the current directory and DOS_DRIVE_C, and ResetDrives after them
  // so that it runs with both in place. The base SetUp has to be called here, because this
  // override replaces it and the screen would not be started otherwise.
  void SetUp() override {
    // The process id keeps test processes running at the same time apart; remove_all clears what
    // an aborted run with the same id may have left.
    root_ = fs::temp_directory_path() / ("picker-" + std::to_string(::getpid()));
    fs::remove_all(root_);
    for (const char* dir : {"CMS/DATA/OLD", "CMS/DATA/EMPTY"}) fs::create_directories(root_ / dir);
    for (const char* file : {"CMS/TOP.DTA", "CMS/DATA/BACKUP1.DTA", "CMS/DATA/BACKUP2.DTA",
                             "CMS/DATA/NOTES.TXT", "CMS/DATA/OLD/ARCH.DTA", "CMS/DATA/EMPTY/A.TXT"})
      std::ofstream(root_ / file) << "x";
    saved_directory_ = fs::current_path();
    fs::current_path(root_ / "CMS");
    ::setenv("DOS_DRIVE_C", root_.c_str(), 1);
    machine::dos::ResetDrives();
    testing::ColourScreen::SetUp();
  }
  void TearDown() override {
    // Leaves the tree before it is deleted, so that the process does not stay in a directory that
    // no longer exists.
    fs::current_path(saved_directory_);
    ::unsetenv("DOS_DRIVE_C");
    machine::dos::ResetDrives();
    fs::remove_all(root_);
  }

  // Queues the keys and then runs the picker, so the last key has to close it. An empty list gives
  // KeysExhausted at the first read.
  static std::string Pick(std::vector<machine::KeyWord> keys, std::string_view mask = "DATA\\*.DTA") {
    for (machine::KeyWord k : keys) machine::headless::QueueKey(k);
    return PickFile(mask);
  }
  // Turns text into one key per character and adds Enter. The cast keeps a negative char from
  // being widened with its sign.
  static std::vector<machine::KeyWord> Typed(std::string_view text) {
    std::vector<machine::KeyWord> keys;
    for (char c : text) keys.push_back(key::CharacterKey(static_cast<uint8_t>(c)));
    keys.push_back(key::kEnter);
    return keys;
  }

  fs::path root_;
  fs::path saved_directory_;
};

TEST_F(PickFileTest, ListsDirectoriesThenWhatTheMaskMatches) {
  EXPECT_THROW(Pick({}), machine::headless::KeysExhausted);
  EXPECT_EQ(Text(11, 6, 21), "Directory: DATA\\*.DTA");
  EXPECT_EQ(Text(11, 7, 6), "Name: ");
  // Four entries to a row, 15 columns apart, from column 11 of row 9.
  EXPECT_EQ(Text(11, 9, 15), " ..\\           ");
  EXPECT_EQ(Text(26, 9, 15), " EMPTY\\        ");
  EXPECT_EQ(Text(41, 9, 15), " OLD\\          ");
  EXPECT_EQ(Text(56, 9, 15), " BACKUP1.DTA   ");
  EXPECT_EQ(Text(11, 10, 14), " BACKUP2.DTA  ");
  // The mask filters files, while subdirectories are listed whether they match or not.
  EXPECT_EQ(machine::headless::RowText(10).find("NOTES"), std::string::npos);
  EXPECT_EQ(AttrAt(56, 9), 0x4E);  // the bar starts on the first file
  EXPECT_EQ(AttrAt(11, 9), 0x1F);
  EXPECT_EQ(AttrAt(9, 5), 0x1B);
  EXPECT_EQ(testing::CharAt(9, 5), 0xC9);
  EXPECT_EQ(machine::GetCursorShape(), machine::CursorShape::kNormal);
}

TEST_F(PickFileTest, MonochromeLook) {
  // Replaces the colour screen that SetUp started; the drive mapping stays.
  testing::StartScreen(7);
  EXPECT_THROW(Pick({}), machine::headless::KeysExhausted);
  EXPECT_EQ(AttrAt(9, 5), 0x7F);
  EXPECT_EQ(AttrAt(11, 9), 0x70);
  EXPECT_EQ(AttrAt(56, 9), 0x0F);
}

TEST_F(PickFileTest, ReturnsTheDirectoryShownAndTheName) {
  struct Case {
    std::vector<machine::KeyWord> keys;
    std::string answer;
  } cases[] = {
      {{key::kEnter}, "DATA\\BACKUP1.DTA"},
      {{key::kRight, key::kEnter}, "DATA\\BACKUP2.DTA"},
      {{key::kDown, key::kEnter}, "DATA\\BACKUP2.DTA"},
      {{key::kEnd, key::kEnter}, "DATA\\BACKUP2.DTA"},
      // Into OLD and out again: the parent is shown by its absolute path.
      {{key::kLeft, key::kEnter, key::kEnter}, "DATA\\OLD\\ARCH.DTA"},
      {{key::kHome, key::kEnter, key::kEnter}, "C:\\CMS\\TOP.DTA"},
      {{key::kLeft, key::kEnter, key::kHome, key::kEnter, key::kEnter}, "C:\\CMS\\DATA\\BACKUP1.DTA"},
      {{key::kEscape}, ""},
      {{key::kRight, key::kEscape}, ""},
  };
  for (const auto& c : cases) {
    testing::StartScreen();
    EXPECT_EQ(Pick(c.keys), c.answer) << c.answer;
  }
}

TEST_F(PickFileTest, TypedNames) {
  // A bare name gets the directory shown put in front, while one with a drive or a leading
  // backslash comes back as typed. Case is kept, no extension is added, and the file need not
  // exist.
  struct Case {
    std::string typed;
    std::string answer;
  } cases[] = {
      {"NEWCAT", "DATA\\NEWCAT"},
      {"newcat.dta", "DATA\\newcat.dta"},
      {"D:\\CATS\\ARCH", "D:\\CATS\\ARCH"},
      {"\\CATS\\ARCH", "\\CATS\\ARCH"},
      {"A:X", "A:X"},
      {"~$!#%&'()-@^_`{}", "DATA\\~$!#%&'()-@^_`{}"},
  };
  for (const auto& c : cases) {
    testing::StartScreen();
    EXPECT_EQ(Pick(Typed(c.typed)), c.answer);
    EXPECT_EQ(machine::headless::BellCount(), 0) << c.typed;
  }
}

TEST_F(PickFileTest, ATypedDirectoryIsShown) {
  // Typed already ends with an Enter, which opens the directory. The one added next takes the file
  // under the bar.
  std::vector<machine::KeyWord> keys = Typed("OLD");
  keys.push_back(key::kEnter);
  EXPECT_EQ(Pick(keys), "DATA\\OLD\\ARCH.DTA");
  testing::StartScreen();
  keys = Typed("C:\\CMS");
  keys.push_back(key::kEnter);
  EXPECT_EQ(Pick(keys), "C:\\CMS\\TOP.DTA");
}

TEST_F(PickFileTest, NamesDosDoesNotAllowAreRefusedWithABeepAndKept) {
  // Besides single characters, the list covers a colon out of second place, a drive that is not a
  // letter, a second colon, a lone blank and a directory that does not exist. "\x01" "AB" is split
  // because a hex escape would otherwise take in the A and B as digits.
  const std::string refused[] = {"A B", "A*",  "A+B", "A,B", "A/B", "A;B", "A<B", "A=B",  "A>B", "A?B",
                                 "A[B", "A]B", "A|B", "A\"B", "\x01" "AB", "A\x7F", "AB:", "1:AB", "C::X",
                                 " ",   "C:\\NOWHERE\\"};
  for (const auto& typed : refused) {
    testing::StartScreen();
    // A refusal keeps the picker waiting, so it runs out of keys instead of returning.
    EXPECT_THROW(Pick(Typed(typed)), machine::headless::KeysExhausted) << typed;
    EXPECT_EQ(machine::headless::BellCount(), 1) << typed;
    EXPECT_EQ(Text(18, 7, static_cast<int>(typed.size())), typed);
  }
}

TEST_F(PickFileTest, ARefusedNameCanBeCorrected) {
  std::vector<machine::KeyWord> keys = Typed("NEW CAT");
  // Four backspaces take away "CAT" and the blank, leaving "NEW" for "_CAT" to complete.
  for (int i = 0; i < 4; ++i) keys.push_back(key::kBackspace);
  for (machine::KeyWord k : Typed("_CAT")) keys.push_back(k);
  EXPECT_EQ(Pick(keys), "DATA\\NEW_CAT");
  EXPECT_EQ(machine::headless::BellCount(), 1);
}

TEST_F(PickFileTest, NothingToChooseGivesAnEmptyAnswer) {
  // EMPTY holds just A.TXT, which the mask does not match, and MISSING does not exist. In both
  // cases a single Enter ends the picker.
  EXPECT_EQ(Pick({key::kEnter}, "DATA\\EMPTY\\*.DTA"), "");
  testing::StartScreen();
  EXPECT_EQ(Pick({key::kEnter}, "DATA\\MISSING\\*.DTA"), "");
}

TEST_F(PickFileTest, ALongListScrollsWithTheBar) {
  fs::create_directories(root_ / "CMS/DATA/MANY");
  for (int i = 0; i < 60; ++i) std::ofstream(root_ / "CMS/DATA/MANY" / ("F" + std::to_string(10 + i) + ".DTA")) << "x";
  // "..", F10 to F69: eleven rows of four show at a time; the bar starts on F10.
  EXPECT_THROW(Pick({key::kPageDown}, "DATA\\MANY\\*.DTA"), machine::headless::KeysExhausted);
  // A page is 11 rows of 4, so 44 entries: F10 goes to F54. That puts F54 on the bottom row after
  // scrolling by one row, which drops "..", F10, F11 and F12.
  EXPECT_EQ(Text(26, 19, 8), " F54.DTA");
  EXPECT_EQ(AttrAt(26, 19), 0x4E);
  EXPECT_EQ(Text(11, 9, 8), " F13.DTA");  // the first row scrolled away
  testing::StartScreen();
  // F54 and twice four entries down give F62.
  EXPECT_EQ(Pick({key::kPageDown, key::kDown, key::kDown, key::kEnter}, "DATA\\MANY\\*.DTA"),
            "DATA\\MANY\\F62.DTA");
  testing::StartScreen();
  // From F69, one page of 44 back is F25.
  EXPECT_EQ(Pick({key::kEnd, key::kPageUp, key::kEnter}, "DATA\\MANY\\*.DTA"), "DATA\\MANY\\F25.DTA");
}

TEST_F(PickFileTest, AClickOnAnEntryChoosesIt) {
  // Column 14 of row 10 lies within BACKUP2.DTA, whose entry starts in column 11. The click needs
  // no Enter after it.
  machine::headless::QueueMouse({machine::button::kLeft, 14, 10});
  EXPECT_EQ(PickFile("DATA\\*.DTA"), "DATA\\BACKUP2.DTA");
}

TEST_F(PickFileTest, TheScreenComesBack) {
  testing::FillPattern();
  MoveCursor(5, 5);
  HideCursor();
  const machine::VideoMemory before = machine::Video();
  Pick({key::kEscape});
  EXPECT_EQ(machine::Video(), before);
}

}  // namespace
}  // namespace platform
