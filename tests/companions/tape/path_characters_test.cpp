// TAPE.EXE's mbrtowc gives what the C library's gives, for every kind of argument
// the archive library or anything else may pass: ASCII, characters of several
// bytes, a character cut short and finished by the next call, bytes that are no
// character, no room, no state, no output.
#include <gtest/gtest.h>

#include <clocale>
#include <cwchar>
#include <string>
#include <vector>

#include "companions/tape/path_characters.h"

namespace {

struct Step {
  std::string bytes;
  std::size_t size;  // what the call is told the bytes hold
};

TEST(PathCharacters, WideCharactersAreTheCLibrarys) {
  const std::string locale = std::setlocale(LC_CTYPE, nullptr);
  ASSERT_NE(std::setlocale(LC_CTYPE, "C.UTF-8"), nullptr);
  const std::vector<std::vector<Step>> cases = {
      {{"a", 1}, {"/", 1}, {"~", 1}, {"\x7F", 1}},
      {{std::string(1, '\0'), 1}},
      {{"\xC3\xA4rz", 4}, {"\xE2\x82\xAC", 3}, {"\xF0\x9F\x98\x80", 4}},
      {{"\xC3", 1}, {"\xA4", 1}, {"b", 1}},          // cut short, then finished
      {{"\xE2\x82", 2}, {"a", 1}},                   // finished by a byte that cannot finish it
      {{"\xFF", 1}, {"\x80", 1}, {"\xC0\xAF", 2}},   // no characters
      {{"a", 0}},                                    // no room
  };
  for (std::size_t c = 0; c < cases.size(); ++c) {
    std::mbstate_t ours{};
    std::mbstate_t library{};
    for (const Step& step : cases[c]) {
      wchar_t our_wide = L'?';
      wchar_t library_wide = L'?';
      const std::size_t our_result = tape::WidenCharacter(&our_wide, step.bytes.data(), step.size, &ours);
      const std::size_t library_result = std::mbrtowc(&library_wide, step.bytes.data(), step.size, &library);
      EXPECT_EQ(our_result, library_result) << "case " << c << " at " << step.bytes;
      if (library_result <= 4) {
        EXPECT_EQ(our_wide, library_wide) << "case " << c << " at " << step.bytes;
      }
      EXPECT_EQ(std::mbsinit(&ours) != 0, std::mbsinit(&library) != 0) << "case " << c;
      if (library_result > 4) ours = library = std::mbstate_t{};
    }
  }
  // No output, no bytes, no state of the caller's.
  std::mbstate_t state{};
  EXPECT_EQ(tape::WidenCharacter(nullptr, "a", 1, &state), 1u);
  EXPECT_EQ(tape::WidenCharacter(nullptr, nullptr, 0, &state), std::mbrtowc(nullptr, nullptr, 0, &state));
  EXPECT_EQ(tape::WidenCharacter(nullptr, "\xC3", 1, nullptr), static_cast<std::size_t>(-2));
  EXPECT_EQ(tape::WidenCharacter(nullptr, "a", 1, nullptr), static_cast<std::size_t>(-1)) << "the hidden state was cut short";
  std::setlocale(LC_CTYPE, locale.c_str());
}

}  // namespace
