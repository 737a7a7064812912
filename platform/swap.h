// Running a child program through the command interpreter: COMSPEC runs "/c " +
// command, the hot key (shift mask and scan code) ends it early.
#pragma once

#include <cstdint>
#include <string_view>

namespace platform {

uint16_t SwapAndRun(std::string_view swap_file, uint8_t hot_key_shift_mask, uint8_t hot_key_scan,
                    uint16_t kilobytes, uint16_t identification, uint16_t ems_allowed,
                    uint16_t xms_allowed, std::string_view command);
// 0 when the last run was ended through the hot key, else non-zero.
uint16_t SwapFinish();
// The exit code of the last run: the command interpreter's, which is that of the
// last program it ran (INT 21h 4Dh). 0 when nothing could be run.
uint8_t SwapExitCode();

}  // namespace platform
