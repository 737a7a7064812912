// Packed DOS date and time (date << 16 | time), in local time as DOS keeps it.
#pragma once

#include <cstdint>
#include <ctime>

namespace machine::dos {

// Times before 1980 give 1-1-1980 0:00, times after 2107 the last day of 2107.
uint32_t PackDateTime(std::time_t when);
std::time_t UnpackDateTime(uint32_t date_time);

}  // namespace machine::dos
