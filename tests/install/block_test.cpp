// The configuration block: its layout in the program, field reading, list counts,
// decimal values and text macros.
#include <gtest/gtest.h>

#include <string>

#include "install/config_block.h"
#include "install/config_values.h"
#include "install/text.h"

namespace install {
namespace {

const std::string kMarker(1, kMacroMarker);

// A block of stale bytes everywhere, as a configuration tool may leave it.
ConfigBytes StaleBlock() {
  ConfigBytes block;
  block.fill('#');
  for (int n = 1; n <= kFileEntries; ++n) WriteText(block, FileNameOf(n), "");
  for (LineList list : {kAutoexecLines, kAutoexecNote, kConfigLines, kConfigNote, kStartScreen, kRebootScreen})
    for (int i = 1; i <= kListLines; ++i) WriteText(block, LineOf(list, i), "");
  return block;
}

class BlockTest : public ::testing::Test {
 protected:
  void SetUp() override { Config() = StaleBlock(); }
  void TearDown() override { LoadBuiltInConfig(); }
};

TEST(ProductBlock, MarkersAndFieldsSitAtTheirOffsets) {
  const ConfigBytes block = ReadBuiltInBlock();
  EXPECT_EQ(std::string(block.begin(), block.begin() + 9), "\x08INSTBOS1");
  EXPECT_EQ(std::string(block.begin() + 7588, block.end()), "\x08INSTBOS2");
  EXPECT_EQ(ReadText(block, kShortName), "INSTALL ");
  EXPECT_EQ(ReadText(block, kTitle), PadRight("Vaultix 2.1", 30));
  EXPECT_EQ(ReadText(block, kDefaultTarget), PadRight("C:\\TAPE", 40));
  EXPECT_EQ(ReadText(block, kRequiredSpace), "  139264");
  EXPECT_EQ(ReadText(block, kFilesValue), "    0");
  EXPECT_EQ(block[kRemOutAutoexec], 'N');
  EXPECT_EQ(block[kAddTargetToPath], 'N');
  EXPECT_EQ(block[kOfferReboot], 'N');
  EXPECT_EQ(block[7583], 0x13);
  EXPECT_EQ(block[7587], 0x71);
  EXPECT_EQ(block[6545 + 1], ' ');  // StartScreen line 1 begins with spaces
  EXPECT_EQ(ReadText(block, {static_cast<uint16_t>(90 + 5 * 96 + 13), 40}), PadRight("DATA", 40));
  EXPECT_EQ(block[90 + 6 * 96 + 95], 'C');
}

TEST(ProductBlock, ListsCountAsTheProductSays) {
  LoadBuiltInConfig();
  EXPECT_EQ(ListCount(kFileTable), 7);
  EXPECT_EQ(ListCount(kStartScreen), 8);
  EXPECT_EQ(ListCount(kAutoexecNote), 6);
  EXPECT_EQ(ListCount(kConfigNote), 6);
  EXPECT_EQ(ListCount(kRebootScreen), 3);
  EXPECT_EQ(ListCount(kAutoexecLines), 0);
  EXPECT_EQ(ListCount(kConfigLines), 0);
  EXPECT_EQ(RemoveSpaces(FieldText(FileNameOf(3))), "KELBOUBL.COM");
  EXPECT_LE(FieldText(kFooterLine).size(), 60u);
  EXPECT_NE(FieldText(kFooterLine).find("Quenmark"), std::string::npos);
}

TEST_F(BlockTest, OnlyTheCountedCharactersAreTheValue) {
  ConfigBytes& block = Config();
  block[kTitle.offset] = 3;  // the room behind holds '#'
  EXPECT_EQ(FieldText(kTitle), "###");
  block[kTitle.offset] = 200;  // larger than the room of 30
  EXPECT_EQ(FieldText(kTitle), std::string(30, '#'));
  block[kTitle.offset] = 0;
  EXPECT_EQ(FieldText(kTitle), "");
}

TEST_F(BlockTest, WritingCutsToTheRoomAndLeavesTheRestAlone) {
  SetFieldText(kShortName, "ABCDEFGHIJKL");
  EXPECT_EQ(FieldText(kShortName), "ABCDEFGH");
  EXPECT_EQ(Config()[kTitle.offset], '#');  // the next field is untouched
}

TEST_F(BlockTest, FileTableCountsUpToTheLastNamedEntry) {
  EXPECT_EQ(ListCount(kFileTable), 0);
  SetFieldText(FileNameOf(7), " X.EXE");
  SetFieldText(FileNameOf(3), "     ");
  EXPECT_EQ(ListCount(kFileTable), 7);
  SetFieldText(FileNameOf(50), "LAST");
  EXPECT_EQ(ListCount(kFileTable), 50);
}

TEST_F(BlockTest, LineListCountsUpToTheLastNonBlankLine) {
  for (int i : {1, 4, 5, 6}) SetFieldText(LineOf(kStartScreen, i), "text");
  SetFieldText(LineOf(kStartScreen, 2), "   ");
  EXPECT_EQ(ListCount(kStartScreen), 6);
  EXPECT_EQ(ListCount(kRebootScreen), 0);
  Config()[LineOf(kRebootScreen, 8).offset] = 61;  // oversize count over stale '#'
  EXPECT_EQ(ListCount(kRebootScreen), 8);
}

TEST(DecimalValue, ReadsSignedDecimalTextWithoutSpaces) {
  const struct {
    const char* text;
    int32_t value;
  } cases[] = {
      {"  139264", 139264}, {"", 0},           {"    0", 0},          {"1 2", 12},
      {"-5", -5},           {"+7", 7},         {"12x", 0},            {"x1", 0},
      {"-", 0},             {"2147483647", 2147483647}, {"2147483648", 0}, {"-2147483648", INT32_MIN},
      {"99999999999999999999", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(DecimalValue(c.text), c.value) << '"' << c.text << '"';
}

class MacroTest : public BlockTest {
 protected:
  void SetUp() override {
    BlockTest::SetUp();
    SetFieldText(FileNameOf(1), " FIRST.EXE  ");
    SetFieldText(FileNameOf(12), "TWELVE.TXT");
    SetFieldText(SubDirOf(12), " SUB\\ DIR ");
    SetFieldText(EntryTextOf(12), "  arg one   ");
    SetFieldText(EntryTextOf(1), "first");
    SetFieldText(kShortName, "MY PROG ");
    SetFieldText(kDefaultTarget, " D:\\APPS   ");
  }
};

TEST_F(MacroTest, ReplacesEachMacroAsItsTableSays) {
  const struct {
    std::string text;
    std::string expanded;
  } cases[] = {
      {"plain", "plain"},
      {"F=" + kMarker + "F", "F=MYPROG"},
      {kMarker + "N12!", "TWELVE.TXT!"},
      {kMarker + "n12", "TWELVE.TXT"},  // the letter in any case
      {kMarker + "N00", "FIRST.EXE"},
      {kMarker + "N51", "FIRST.EXE"},
      {kMarker + "Nx1", "FIRST.EXE"},
      {kMarker + "P12", "SUB\\DIR"},
      {kMarker + "P00\\X", "D:\\APPS\\X"},
      {kMarker + "P51", "D:\\APPS"},
      {kMarker + "R12]", "  arg one]"},
      {kMarker + "R00", "first"},
      {kMarker + "D:", "D:"},
      {"a" + kMarker + "Q12b", "a12b"},
      {"end" + kMarker, "end"},
      {"end" + kMarker + "N", "endFIRST.EXE"},
      {"end" + kMarker + "N1", "endFIRST.EXE"},
      {kMarker + "F" + kMarker + "F", "MYPROGMYPROG"},
  };
  for (const auto& c : cases) EXPECT_EQ(ExpandMacros(c.text), c.expanded) << c.text;
}

TEST_F(MacroTest, AReplacementHoldingAMacroIsExpandedInTurn) {
  SetFieldText(EntryTextOf(2), kMarker + "N12");
  EXPECT_EQ(ExpandMacros("<" + kMarker + "R02>"), "<TWELVE.TXT>");
}

TEST_F(MacroTest, AValueThatRefersToItselfEndsAtTheTextCap) {
  SetFieldText(EntryTextOf(3), "ab" + kMarker + "R03" + kMarker + "R03");
  const std::string expanded = ExpandMacros(kMarker + "R03");
  EXPECT_EQ(expanded.size(), 255u);
  EXPECT_EQ(expanded.substr(0, 4), "abab");
  SetFieldText(EntryTextOf(4), kMarker + "R04");  // replaces itself with itself
  EXPECT_EQ(ExpandMacros(kMarker + "R04"), kMarker + "R04");
}

TEST_F(MacroTest, LongResultsAreCutTo255) {
  SetFieldText(EntryTextOf(5), std::string(40, 'x'));
  std::string text;
  for (int i = 0; i < 10; ++i) text += kMarker + "R05";
  EXPECT_EQ(ExpandMacros(text), std::string(255, 'x'));
}

}  // namespace
}  // namespace install
