// A window for the terminal tests: when VAULTIX_VIDEO_DUMP names a file, every frame
// the terminal backend draws is also written there, so a test that renders the
// terminal's bytes with an emulator of its own can compare them cell by cell with
// what video memory held.
//
// The file is replaced whole (written aside, then renamed) and holds 4000 bytes of
// cells (character, attribute), then cursor row and column (1-based), cursor shape
// (0 normal, 1 block, 2 hidden), the rendering (0 16 colours, 1 8 colours, 2 mono)
// and a final byte: 0 while the screen is up, 1 once the program has left it.
#pragma once

#include "machine/terminal/cell_style.h"
#include "machine/console/video.h"

namespace machine {

void DumpDrawnFrame(const VideoMemory& video, Display display, bool finished);

}  // namespace machine
