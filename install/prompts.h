// The installer's prompts: the error box, the yes/no question, the choice pop-up
// and the diskette swap prompt.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace install {

// The error box on row 19; waits for a key. The area "TARGET" (any case) is the
// main screen, cleared afterwards in ScreenColour; any other is the status area.
void ShowError(std::string_view message, std::string_view area);

// A question box at the row with a Yes/No pop-up beside it; default 'Y' (any case)
// puts Yes first. True for Yes.
bool AskYesNo(std::string_view question, char default_answer, int row, uint8_t restore_colour);

// A pop-up of the labels ("A|B|C") placed from the cursor; returns the value of the
// chosen item ("N" on Esc). LastKey becomes Enter or Esc.
std::string PickChoice(std::string_view values, std::string_view labels, uint8_t restore_colour);

// "Remove Disk n-1" until the old disk's file is gone, then "Place Disk n" until
// the new disk's file is there. False when the user pressed Esc.
bool SwapDiskPrompt(char drive, int disk, std::string_view old_file, std::string_view new_file,
                    uint8_t box_colour, uint8_t restore_colour);

}  // namespace install
