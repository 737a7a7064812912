// The catalog program's text-screen toolkit: writing, boxes, colours, messages,
// the cursor, screen captures and key codes. Columns and rows count from 1; colours
// are the 16 text colours, attribute = foreground + 16 x background.
#pragma once

#include <cstdint>
#include <string_view>

#include "machine/console/key_codes.h"

namespace platform {

// Start of the screen services: the video segment, mouse and enhanced keyboard.
void StartScreenServices();
uint16_t ScreenSegment();  // 0xB000 in mode 7, else 0xB800
bool IsMonochrome();

void PutText(int x, int y, int fg, int bg, std::string_view text);  // at most 80, cursor stays
void PutTextCentred(int y, int fg, int bg, std::string_view text);  // from 40 - length div 2
// Frame with the inside blanked; style 0 blank, 1 single, 2 double, 3 double sides,
// 4 double top and bottom.
void DrawPanel(int x1, int y1, int x2, int y2, int fg, int bg, int style);
void PaintRegion(int x1, int y1, int x2, int y2, int fg, int bg);  // colours set, text kept
void ShadeRegion(int x1, int y1, int x2, int y2, int fg, int bg, uint8_t character);
// Cells saved, text shown, one key awaited, cells restored.
void PopMessage(int x, int y, int fg, int bg, std::string_view text);

void MoveCursor(int x, int y);
int CursorColumn();
int CursorRow();
void ShowCursor();  // underline cursor
void HideCursor();

// Slots 1 to 10: the screen and the cursor. Restoring keeps the copy.
void CaptureScreen(int slot);
void RestoreCapture(int slot);

// One key code (machine/console/key_codes.h), or a mouse button: 133 left, 132 right.
namespace keycode {
using namespace machine::keycode;
constexpr uint8_t kMouseLeft = 133;
constexpr uint8_t kMouseRight = 132;
}  // namespace keycode
uint8_t ReadKeyCode();

// Prompt at x, y in white on black, then the choices (words split at blanks, "_"
// shown as a blank, a leading "^" puts them one under the other). choice holds the
// one highlighted first and gets the answer, counted from 1.
void AskChoice(int x, int y, std::string_view prompt, std::string_view choices, uint8_t& choice);

}  // namespace platform
