// The little state the catalog program's commands share for the whole run: the
// current catalog and how it is chosen, and the hook that refills the main menu.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace catalog {

// The current catalog as a path without extension ("DATA\NAME"); empty: none chosen.
inline std::string CurrentDataName;
// A catalog's data file and index file: the current one's, or those of data_name.
inline std::string DataPath(std::string_view data_name = CurrentDataName) {
  return std::string(data_name) + ".DTA";
}
inline std::string IndexPath(std::string_view data_name = CurrentDataName) {
  return std::string(data_name) + ".IND";
}
// Line 1 of VAULTIX.CFG: the tape software directory, the working directory of the run.
inline std::string CmsDirectory;
// The remembered answer of the three choice prompts; 0 at start.
inline uint8_t SearchChoice = 0;
// The BIOS printer number asked for status; 0 is LPT1.
inline uint8_t PrinterPort = 0;
// The first blank-separated word of the command line; empty when there is none.
inline std::string CommandLineParameter;

inline bool HasCommandLineParameter() { return !CommandLineParameter.empty(); }

// Sets CurrentDataName from the command line or from the file picker. False when no
// catalog was chosen (the picker left with Esc): the command then returns to its menu.
bool SelectDataFile();
// SelectDataFile while no catalog is current; false when there is still none.
inline bool EnsureDataFile() { return !CurrentDataName.empty() || SelectDataFile(); }

// The main menu belongs to the program above the commands; it installs here how
// the menu's definition is filled again, which the commands ask for when they
// leave a screen that changed it. Without a hook RefreshMainMenu does nothing.
using MainMenuRefresh = void (*)();
void OnMainMenuRefresh(MainMenuRefresh refresh);
void RefreshMainMenu();

}  // namespace catalog
