// The one-line field editor driven by a picture: one picture letter per position
// of the field (U: national upper case; other letters take a character as typed).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace install {

constexpr std::string_view kBadPicture = "BAD PIC";

// Repeat counts written out ("3X2U" is "XXXUU"); a count of 256 or more gives "BAD PIC".
std::string ExpandPicture(std::string_view picture);

// Edits the text in place in a window of `width` columns at (column, row) and sets
// LastKey to the key that ended the edit. Afterwards the text holds the field's
// characters at every picture position. Final colour 0 is the prompt colour.
// A bad picture leaves the text as it was and ends at once with Esc.
void EditField(int column, int row, std::string& text, char kind, std::string_view picture, int width,
               uint8_t final_colour);

}  // namespace install
