// Running a child program through the command interpreter: COMSPEC runs "/c " +
// command, the hot key (shift mask and scan code) ends it early.
#pragma once

#include <cstdint>
#include <string_view>

namespace platform {

uint16_t SwapAndRun(std::string_view swap_file, uint8_t hot_key_shift_mask, uint8_t hot_key_scan,
                    uint16_t kilobytes, uint16_t identification, uint16_t ems_allowed,
                    uint16_t xms_allowed, std::string_view command);

// What every run of the catalog program gives: Alt (shift mask 8) + H (scan code 35)
// ends the child early, the whole 640 KB is swapped out (455 KB for the listing's
// removal), EMS and XMS may hold the image, and the resident copy is the catalog
// program's (the DBF export's run has an identification of its own).
inline constexpr uint8_t kAltShiftMask = 8;
inline constexpr uint8_t kScanCodeH = 35;
inline constexpr uint16_t kWholeMemory = 640;
inline constexpr uint16_t kCatalogProgram = 1156;
inline constexpr uint16_t kDbfExport = 2212;

inline uint16_t SwapAndRun(std::string_view swap_file, std::string_view command,
                           uint16_t kilobytes = kWholeMemory, uint16_t identification = kCatalogProgram) {
  return SwapAndRun(swap_file, kAltShiftMask, kScanCodeH, kilobytes, identification, 1, 1, command);
}
// 0 when the last run was ended through the hot key, else non-zero.
uint16_t SwapFinish();
// The exit code of the last run: the command interpreter's, which is that of the
// last program it ran (INT 21h 4Dh). 0 when nothing could be run.
uint8_t SwapExitCode();

}  // namespace platform
