// Drawing on the 80 x 25 text screen: text at a place, boxes with shadows, windows
// that are painted over when closed (nothing is saved under them) and the message
// line on row 25.
#pragma once

#include <cstdint>
#include <string_view>

#include "machine/console/video.h"

namespace install {

constexpr uint8_t kPromptColour = 0x70;
constexpr uint8_t kErrorColour = 0x4E;
constexpr uint8_t kHighlightColour = 0x0F;
constexpr uint8_t kShadowColour = 0x08;
constexpr uint8_t kBottomShadowColour = 0x01;
constexpr uint8_t kStatusBackColour = 0x30;
constexpr int kMessageRow = 25;

// Writes the text there (cut at the screen's edge); the cursor is left at
// (column, row) and the colour becomes the current text colour.
void WriteAt(std::string_view text, uint8_t colour, int column, int row);
void ClearScreen(uint8_t colour);
void DrawBox(uint8_t colour, int column, int row, int width, int height, bool framed, bool shadow);
// Blanks one column and one row more than the box, so its shadow goes too.
void ClearBox(uint8_t colour, int column, int row, int width, int height);

// The colour child output and other plain writes use.
void SetTextColour(uint8_t colour);
uint8_t TextColour();

struct WindowRec {
  uint8_t colour = 0;
  uint8_t column = 1;
  uint8_t row = 1;
  uint8_t width = 1;
  uint8_t height = 1;
};

void OpenWindow(const WindowRec& window, bool framed, bool shadow);
// Colour 0 writes in the window's colour.
void WriteInWindow(const WindowRec& window, std::string_view text, uint8_t colour, int column_offset,
                   int row_offset);
void CloseWindow(const WindowRec& window, uint8_t restore_colour);

// The cursor shapes: the one found at start stands for normal, the others are fixed.
void SaveCursorShapes();
machine::CursorShape NormalCursor();
constexpr machine::CursorShape kBlockCursor = machine::CursorShape::kBlock;
constexpr machine::CursorShape kHiddenCursor = machine::CursorShape::kHidden;

// The text trimmed at both ends, centred in 78 columns from column 2 of row 25.
void ShowMessage(std::string_view text, uint8_t colour);

}  // namespace install
