// The catalog program's text-screen toolkit: writing, boxes, colours, messages,
// the cursor, screen captures and key codes. Columns and rows count from 1; colours
// are the 16 text colours, attribute = foreground + 16 x background.
#pragma once

#include <cstdint>
#include <string_view>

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

// One key code: characters as typed, extended keys 128 + scan code, mouse buttons
// 133 left and 132 right.
namespace keycode {
constexpr uint8_t kBackspace = 8;
constexpr uint8_t kTab = 9;
constexpr uint8_t kShiftTab = 143;
constexpr uint8_t kSpace = 32;
constexpr uint8_t kEnter = 13;
constexpr uint8_t kEscape = 27;
constexpr uint8_t kHome = 199;
constexpr uint8_t kUp = 200;
constexpr uint8_t kPageUp = 201;
constexpr uint8_t kLeft = 203;
constexpr uint8_t kRight = 205;
constexpr uint8_t kEnd = 207;
constexpr uint8_t kDown = 208;
constexpr uint8_t kPageDown = 209;
constexpr uint8_t kF1 = 187;  // F1..F10 are 187..196
constexpr uint8_t kF10 = 196;
constexpr uint8_t kInsert = 210;
constexpr uint8_t kDelete = 211;
constexpr uint8_t kMouseLeft = 133;
constexpr uint8_t kMouseRight = 132;
}  // namespace keycode
uint8_t ReadKeyCode();

// Prompt at x, y in white on black, then the choices (words split at blanks, "_"
// shown as a blank, a leading "^" puts them one under the other). choice holds the
// one highlighted first and gets the answer, counted from 1.
void AskChoice(int x, int y, std::string_view prompt, std::string_view choices, uint8_t& choice);

}  // namespace platform
