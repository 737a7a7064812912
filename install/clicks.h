// Mouse clicks as keys. A terminal's pointer is absolute and cannot be put back on
// a cell, so the pointer's place alone never makes a key: only a whole click does,
// a press seen and every button released again. Left alone gives Enter, right alone
// Esc, a chord or the middle button F1.
#pragma once

#include <optional>

namespace install {

struct Cell {
  int column = 0;
  int row = 0;
};

// True when a whole click waits. Takes the terminal's mouse reports without waiting.
bool ClickWaiting();
// The key of the waiting click; the click is taken.
int TakeClickKey();
// Drops the clicks waiting and the one under way: its release will make nothing.
void DropClicks();
// Where the left click that gave the last key was pressed; empty when that key came
// from the keyboard or from another button.
std::optional<Cell> LastLeftClick();
void ForgetLastClick();

}  // namespace install
