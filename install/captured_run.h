// Running a program with its console taken over: what it prints is shown on one
// screen line, each new line replacing the last, and every answer it waits for is
// given as "Y" at once.
#pragma once

#include <cstdint>
#include <string_view>

namespace install {

// Prepares the capture state. The console is never left taken over when the
// installer ends, as a capture lasts only for one RunCaptured call.
void StartCapture();

// Runs the program (path cut to 79 characters) with an empty command line, its
// output shown from (column, row) in the current text colour. Returns the DOS
// error when it could not be started, else its exit code; on 0 the line is cleared.
uint16_t RunCaptured(int column, int row, std::string_view program);

// The output rules alone, for the child's bytes as they come.
struct CaptureLine {
  int origin_column = 2;
  int row = 12;
  int offset = 0;  // 0: a new line starts
};
void ShowCapturedOutput(CaptureLine& line, std::string_view bytes);

}  // namespace install
