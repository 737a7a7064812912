// The batch files of the tape driver and the listing conversion, to the byte.
#include "catalog/tape_batches.h"

#include <gtest/gtest.h>

#include "tests/support/dos_sandbox.h"

namespace catalog {
namespace {

using test_support::DosSandbox;

std::string Written(DosSandbox& sandbox, const BatchLines& lines) {
  WriteBatch("TAPETMP.BAT", lines);
  return sandbox.ReadFile("TAPETMP.BAT");
}

std::string VolumeBlock(int v) {
  return "@ECHO OFF\r\nCLS\r\nECHO Getting information...\r\nkelbobl.COM\r\n"
         "TAPE.EXE search \\*.* /p /v=" + std::to_string(v) + " /l=\"\" > TAPETMP.111\r\n"
         "COPY TAPEDIR.TXT+TAPETMP.111 TAPEDIR.TXT\r\nCLS\r\nkelboubl.COM\r\n";
}

TEST(TapeBatches, EveryBatchToTheByte) {
  DosSandbox sandbox;
  EXPECT_EQ(Written(sandbox, WholeTapeSearchBatch()),
            "@ECHO OFF\r\nCLS\r\nECHO Waiting for Drive...\r\nkelbobl.COM\r\n"
            "TAPE.EXE search *.* /s /p >> TAPETMP.111\r\nCLS\r\nkelboubl.COM\r\n");
  EXPECT_EQ(Written(sandbox, PerVolumeListingBatch(0)), "@Echo Off\r\nDEL TAPETMP.111\r\n");
  EXPECT_EQ(Written(sandbox, PerVolumeListingBatch(3)),
            VolumeBlock(1) + VolumeBlock(2) + VolumeBlock(3) + "@Echo Off\r\nDEL TAPETMP.111\r\n");
  EXPECT_EQ(Written(sandbox, ListingRemovalBatch()),
            "@Echo Off\r\nprompt $e]0m\r\ndel TAPEDIR.TXT\r\n");
  EXPECT_EQ(Written(sandbox, SelfRemovingListingBatch()),
            "@Echo off\r\nDEL TAPEDIR.TXT\r\nDEL TAPE1.BAT\r\n");
}

TEST(TapeBatches, ThreeVolumesGiveTwentySixLines) {
  const BatchLines lines = PerVolumeListingBatch(3);
  EXPECT_EQ(lines.size(), 26u);
  EXPECT_EQ(lines[4], "TAPE.EXE search \\*.* /p /v=1 /l=\"\" > TAPETMP.111");
  EXPECT_EQ(lines[20], "TAPE.EXE search \\*.* /p /v=3 /l=\"\" > TAPETMP.111");
  EXPECT_EQ(PerVolumeListingBatch(65535)[8 * 65534 + 4],
            "TAPE.EXE search \\*.* /p /v=65535 /l=\"\" > TAPETMP.111");
}

TEST(TapeBatches, CreateFailureIsReturnedOnlyByCreateBatch) {
  DosSandbox sandbox;
  EXPECT_EQ(CreateBatch("NODIR\\TAPETMP.BAT", {"X"}), machine::dos::Error::PathNotFound);
  try {
    WriteBatch("NODIR\\TAPETMP.BAT", {"X"});
    ADD_FAILURE() << "no run-time error";
  } catch (const machine::ProgramEnded& ended) {
    EXPECT_EQ(ended.exit_code, 3);
  }
}

// A path reaches the command as typed, or is never written into a batch line.
TEST(BatchLineNaming, DoublesPercentSignsAndRefusesWhatDosCannotName) {
  const std::string fits(127 - 4 - 6, 'D');  // "DEL " + the name + "\*.TXT"
  const struct {
    std::string path;
    std::optional<std::string> line;
  } cases[] = {
      {"c:\\tape\\DATA\\*.TXT", "DEL c:\\tape\\DATA\\*.TXT"},
      {"C:\\p100%\\DATA\\*.TXT", "DEL C:\\p100%%\\DATA\\*.TXT"},
      {"%TAPE%\\DATA\\?.TXT", "DEL %%TAPE%%\\DATA\\?.TXT"},
      {"/home/ann/{x}~1!/DATA/*.TXT", "DEL /home/ann/{x}~1!/DATA/*.TXT"},
      {"DATA\\*.TXT", "DEL DATA\\*.TXT"},
      {fits + "\\*.TXT", "DEL " + fits + "\\*.TXT"},
      {fits + "D\\*.TXT", std::nullopt},
      {fits.substr(1) + "%\\*.TXT", std::nullopt},
      {"C:\\bk ace\\CMS\\DATA\\*.TXT", std::nullopt},
      {"C:\\a*b\\DATA\\*.TXT", std::nullopt},
      {"C:\\a?b\\DATA\\*.TXT", std::nullopt},
      {"C:\\a:b\\DATA\\*.TXT", std::nullopt},
      {"C:\\a\x1b]0;x\x07\\DATA\\*.TXT", std::nullopt},
      {"C:\\a\tb\\DATA\\*.TXT", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(BatchLineNaming("DEL", c.path), c.line) << c.path;
  for (const char refused : std::string_view("\"+,;<=>[]|")) {
    EXPECT_EQ(BatchLineNaming("DEL", std::string("C:\\a") + refused + "b\\DATA\\*.TXT"), std::nullopt) << refused;
  }
}

}  // namespace
}  // namespace catalog
