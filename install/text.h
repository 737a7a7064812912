// Text helpers of the installer: trimming, padding, centring, the national upper
// case of code page 437 and number formatting. Texts hold at most 255 characters.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace install {

constexpr std::size_t kMaxText = 255;

std::string TrimLeft(std::string_view text);
std::string TrimRight(std::string_view text);
std::string Trim(std::string_view text);
std::string RemoveSpaces(std::string_view text);
std::string PadRight(std::string_view text, std::size_t width);
std::string PadLeft(std::string_view text, std::size_t width);
std::string Centre(std::string_view text, std::size_t width);
std::string NumberText(int64_t number, std::size_t width);
std::string CapText(std::string text);  // cut to 255 characters

// National upper case: a-z and the accented letters of code page 437.
uint8_t UpperCase(uint8_t c);
char UpperCase(char c);
std::string UpperCase(std::string_view text);

// Digits, letters and the codes 128 to 167.
bool IsWordChar(uint8_t c);

}  // namespace install
