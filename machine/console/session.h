// The console session: which backend draws the screen and reads keys, and the ways a
// program ends. Every program starts one before it touches the screen.
#pragma once

#include <string>

namespace machine {

// The headless backend of the tests: the same video memory, a scripted key queue.
// mode 3 or 7.
void StartHeadless(int video_mode = 3);
bool IsHeadless();

// Draws video memory on the terminal now (waits and key reads do it by themselves).
void Refresh();
// Called once for every write to video memory, with the number of cells it wrote:
// draws the screen once it has held undrawn changes for 40 ms, so that a long run
// that never waits (a sort, a copy) still shows its progress, while a screen built
// in one go is drawn once, whole.
void NoteVideoWrite(unsigned cells = 1);

// Ends the program: the terminal leaves full-screen mode with the last screen left
// readable on it, then the process exits. Headless, it throws ProgramEnded instead.
[[noreturn]] void EndProgram(int exit_code);
// "Runtime error N at SSSS:OOOO." after the terminal is restored; exit code N.
[[noreturn]] void RuntimeError(int number);

struct ProgramEnded {
  int exit_code;
  std::string report;  // the run-time error line, empty for a normal end
};

}  // namespace machine
