// Text output at the cursor and line input, as the run-time library's console
// gives them: a current text colour, a text window, clearing, writing with wrap and
// scroll inside the window, and reading a typed line.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// Back to the state at start: text colour 7, the whole screen as window; the cursor
// stays where it is.
void ResetConsole();

void SetTextColour(uint8_t attribute);
uint8_t TextColour();
// The text window (whole screen at start); the cursor goes to its top left.
void SetTextWindow(int x1, int y1, int x2, int y2);
// Blanks the window in the text colour; the cursor goes to its top left.
void ClearScreen();
// Writes at the cursor in the text colour; CR, LF, BS and BEL act as on the console,
// the window scrolls at its bottom.
void WriteText(std::string_view text);
void WriteLine(std::string_view text = {});
// Reads a line typed at the cursor, echoed, Backspace deletes, Enter ends; at most
// max_length characters are kept.
std::string ReadLine(std::size_t max_length = 255);

}  // namespace platform
