// Time and sound. VAULTIX_SPEED=N runs the clock N times faster; 0 means no waiting.
#pragma once

#include <cstdint>

namespace machine {

// Waits, drawing the screen first; keys typed meanwhile are queued.
void Delay(int milliseconds);
// A tone: 200 ms or longer rings the terminal bell, shorter ones are silent. Takes
// its duration either way.
void Sound(int frequency_hz, int milliseconds);
// Milliseconds on the program's clock since start.
uint64_t ClockMilliseconds();

}  // namespace machine
