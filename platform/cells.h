// Helpers shared by the toolkit's drawing code: attributes, runs of text, and
// rectangles of cells kept aside and put back by pop-ups.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "machine/console/video.h"

namespace platform {

// Attribute byte of a foreground and background colour: fg + 16 x bg.
constexpr uint8_t Attribute(int fg, int bg) { return static_cast<uint8_t>(fg + 16 * bg); }

// Writes text from column x of row y in one attribute; cells off the screen are dropped.
void WriteRun(int x, int y, uint8_t attribute, std::string_view text);
// Writes count copies of one character.
void FillRun(int x, int y, int count, uint8_t attribute, uint8_t character);

struct SavedCells {
  int x1 = 1, y1 = 1, x2 = 0, y2 = 0;
  std::vector<machine::Cell> cells;
};
// The cells of a rectangle, clipped to the screen.
SavedCells SaveCells(int x1, int y1, int x2, int y2);
void RestoreCells(const SavedCells& saved);

}  // namespace platform
