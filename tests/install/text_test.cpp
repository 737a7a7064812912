// Text helpers and the national upper case.
#include <gtest/gtest.h>

#include "install/text.h"

namespace install {
namespace {

TEST(Text, CentrePutsTheOddBlankAfter) {
  const std::string centred = Centre("ABCDE", 78);
  EXPECT_EQ(centred, std::string(36, ' ') + "ABCDE" + std::string(37, ' '));
  EXPECT_EQ(Centre("TOO LONG", 4), "TOO LONG");
}

TEST(Text, TrimPadAndNumbers) {
  EXPECT_EQ(TrimLeft("  a b "), "a b ");
  EXPECT_EQ(TrimRight("  a b "), "  a b");
  EXPECT_EQ(Trim("   "), "");
  EXPECT_EQ(RemoveSpaces(" C:\\ TA PE "), "C:\\TAPE");
  EXPECT_EQ(PadRight("ab", 4), "ab  ");
  EXPECT_EQ(PadLeft("ab", 4), "  ab");
  EXPECT_EQ(PadLeft("abcde", 4), "abcde");
  EXPECT_EQ(NumberText(100000, 7), " 100000");
  EXPECT_EQ(NumberText(-1, 7), "     -1");
}

TEST(Text, NationalUpperCaseOfCodePage437) {
  const struct {
    uint8_t from, to;
  } cases[] = {
      {'a', 'A'},   {'z', 'Z'},   {'A', 'A'},   {'1', '1'},   {0x81, 0x9A}, {0x82, 0x90},
      {0x84, 0x8E}, {0x86, 0x8F}, {0x87, 0x80}, {0x91, 0x92}, {0x94, 0x99}, {0xA4, 0xA5},
      {0x83, 'A'},  {0x85, 'A'},  {0xA0, 'A'},  {0x88, 'E'},  {0x89, 'E'},  {0x8A, 'E'},
      {0x8B, 'I'},  {0x8C, 'I'},  {0x8D, 'I'},  {0xA1, 'I'},  {0x93, 'O'},  {0x95, 'O'},
      {0xA2, 'O'},  {0x96, 'U'},  {0x97, 'U'},  {0xA3, 'U'},  {0x98, 'Y'},  {0x9A, 0x9A},
      {0xE1, 0xE1}, {0xA8, 0xA8}, {'{', '{'},   {0xFF, 0xFF},
  };
  for (const auto& c : cases) EXPECT_EQ(UpperCase(c.from), c.to) << int(c.from);
  EXPECT_EQ(UpperCase(std::string("d:\\apps\x81")), "D:\\APPS\x9A");
}

TEST(Text, WordCharacters) {
  for (int c : {int{'0'}, int{'9'}, int{'a'}, int{'Z'}, 128, 167}) EXPECT_TRUE(IsWordChar(static_cast<uint8_t>(c))) << c;
  for (int c : {int{' '}, int{':'}, int{'\\'}, int{'_'}, 168, 255}) EXPECT_FALSE(IsWordChar(static_cast<uint8_t>(c))) << c;
}

}  // namespace
}  // namespace install
