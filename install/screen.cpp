#include "install/screen.h"

#include <string>

#include "install/text.h"
#include "machine/console/video.h"

namespace install {
namespace {

uint8_t gTextColour = 0x07;
machine::CursorShape gNormalCursor = machine::CursorShape::kNormal;

constexpr uint8_t kTopLeft = 0xDA, kHorizontal = 0xC4, kTopRight = 0xBF, kVertical = 0xB3,
                  kBottomLeft = 0xC0, kBottomRight = 0xD9;

void FillRow(uint8_t character, uint8_t colour, int column, int row, int width) {
  for (int i = 0; i < width; ++i) machine::WriteCell(column + i, row, {character, colour});
}

void BoxLine(uint8_t left, uint8_t middle, uint8_t right, uint8_t colour, int column, int row,
             int width) {
  if (width <= 0) return;
  machine::WriteCell(column, row, {left, colour});
  FillRow(middle, colour, column + 1, row, width - 2);
  if (width > 1) machine::WriteCell(column + width - 1, row, {right, colour});
}

}  // namespace

void WriteAt(std::string_view text, uint8_t colour, int column, int row) {
  gTextColour = colour;
  for (std::size_t i = 0; i < text.size(); ++i)
    machine::WriteCell(column + static_cast<int>(i), row, {static_cast<uint8_t>(text[i]), colour});
  machine::SetCursorPosition(column, row);
}

void ClearScreen(uint8_t colour) {
  gTextColour = colour;
  for (int row = 1; row <= machine::kScreenRows; ++row) FillRow(' ', colour, 1, row, machine::kScreenColumns);
  machine::SetCursorPosition(1, 1);
}

void DrawBox(uint8_t colour, int column, int row, int width, int height, bool framed, bool shadow) {
  const auto frame = [framed](uint8_t c) { return framed ? c : static_cast<uint8_t>(' '); };
  BoxLine(frame(kTopLeft), frame(kHorizontal), frame(kTopRight), colour, column, row, width);
  for (int r = row + 1; r < row + height - 1; ++r)
    BoxLine(frame(kVertical), ' ', frame(kVertical), colour, column, r, width);
  if (height > 1)
    BoxLine(frame(kBottomLeft), frame(kHorizontal), frame(kBottomRight), colour, column,
            row + height - 1, width);
  if (!shadow) return;
  for (int r = row + 1; r <= row + height - 1; ++r)
    machine::WriteCell(column + width, r, {' ', kShadowColour});
  FillRow(' ', kBottomShadowColour, column + 1, row + height, width);
}

void ClearBox(uint8_t colour, int column, int row, int width, int height) {
  for (int r = row; r <= row + height; ++r) FillRow(' ', colour, column, r, width + 1);
}

void SetTextColour(uint8_t colour) { gTextColour = colour; }
uint8_t TextColour() { return gTextColour; }

void OpenWindow(const WindowRec& window, bool framed, bool shadow) {
  DrawBox(window.colour, window.column, window.row, window.width, window.height, framed, shadow);
}

void WriteInWindow(const WindowRec& window, std::string_view text, uint8_t colour, int column_offset,
                   int row_offset) {
  WriteAt(text, colour == 0 ? window.colour : colour, window.column + column_offset,
          window.row + row_offset);
}

void CloseWindow(const WindowRec& window, uint8_t restore_colour) {
  ClearBox(restore_colour, window.column, window.row, window.width, window.height);
}

void SaveCursorShapes() {
  gNormalCursor = machine::GetCursorShape();
  if (gNormalCursor == machine::CursorShape::kHidden) gNormalCursor = machine::CursorShape::kNormal;
}

machine::CursorShape NormalCursor() { return gNormalCursor; }

void ShowMessage(std::string_view text, uint8_t colour) {
  WriteAt(Centre(Trim(text), 78).substr(0, 78), colour, 2, kMessageRow);
}

}  // namespace install
