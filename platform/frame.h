// Box frames in the CP437 line characters, and the shadow pop-ups throw.
#pragma once

#include <cstdint>

namespace platform {

struct FrameChars {
  uint8_t top_left, top_right, bottom_left, bottom_right;
  uint8_t horizontal, vertical;
  uint8_t tee_left, tee_right;  // where a dividing line meets the sides
};

// Styles 1 single, 2 double, 3 double sides and single top and bottom, 4 double top
// and bottom and single sides; any other style gives blanks.
FrameChars FrameFor(int style);

// The frame lines only; the inside is left alone.
void DrawFrame(int x1, int y1, int x2, int y2, uint8_t attribute, const FrameChars& frame);
// A dividing line across the box at row y, joined to the sides.
void DrawDivider(int x1, int x2, int y, uint8_t attribute, const FrameChars& frame);

// The shadow of a box, on its left (two columns) and below it: the characters stay,
// the attribute becomes the shadow's.
void DrawShadow(int x1, int y1, int x2, int y2, uint8_t attribute);

}  // namespace platform
