// The program's clock behind clock.h: VAULTIX_SPEED=N runs it N times faster than
// real time, 0 stops it except where the program waits (a wait then takes no real
// time and moves the clock on by its length). The headless backend always runs so.
#pragma once

#include <cstdint>

namespace machine {

int ClockSpeed();
void SetClockSpeed(int speed);  // for tests; the environment sets it at first use
// True when waits take no real time (speed 0 or headless).
bool ClockIsVirtual();
void AdvanceClock(uint64_t milliseconds);
// Real milliseconds for a wait of program_ms on the program's clock (-1 stays -1).
int RealWaitFor(int64_t program_ms);
void ResetClock();

}  // namespace machine
