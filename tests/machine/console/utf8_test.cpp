#include "machine/console/utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace machine {
namespace {

TEST(Utf8, OneCharacterAtATime) {
  struct Case {
    std::string text;
    Utf8Result result;
    char32_t code_point;
    std::size_t length;
  };
  const Case cases[] = {
      {"A rest", Utf8Result::kCharacter, U'A', 1},
      {"\xC3\xA9!", Utf8Result::kCharacter, U'é', 2},
      {"\xE2\x95\x94", Utf8Result::kCharacter, U'╔', 3},
      {"\xF0\x9F\x98\x80", Utf8Result::kCharacter, 0x1F600, 4},
      {"\xF4\x8F\xBF\xBF", Utf8Result::kCharacter, 0x10FFFF, 4},
      {"", Utf8Result::kUnfinished, 0, 0},
      {"\xE2\x95", Utf8Result::kUnfinished, 0, 0},
      {"\xF0\x9F\x98", Utf8Result::kUnfinished, 0, 0},
      {"\x80", Utf8Result::kMalformed, 0, 0},            // a continuation byte first
      {"\xC0\xAF", Utf8Result::kMalformed, 0, 0},        // overlong "/"
      {"\xE0\x80\xAF", Utf8Result::kMalformed, 0, 0},    // overlong, three bytes
      {"\xED\xA0\x80", Utf8Result::kMalformed, 0, 0},    // a surrogate
      {"\xF4\x90\x80\x80", Utf8Result::kMalformed, 0, 0},  // past U+10FFFF
      {"\xF5\x80", Utf8Result::kMalformed, 0, 0},
      {"\xE2x", Utf8Result::kMalformed, 0, 0},           // cut by an ASCII byte
      {"\xE2\x95x", Utf8Result::kMalformed, 0, 0},
  };
  for (const Case& c : cases) {
    const Utf8Character decoded = DecodeUtf8(c.text);
    SCOPED_TRACE(testing::PrintToString(c.text));
    EXPECT_EQ(decoded.result, c.result);
    if (c.result != Utf8Result::kCharacter) continue;
    EXPECT_EQ(decoded.code_point, c.code_point);
    EXPECT_EQ(decoded.length, c.length);
  }
}

}  // namespace
}  // namespace machine
