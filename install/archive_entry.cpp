// Self-extracting archives: run in the entry's directory with their console shown
// on row 12 and their questions answered, then deleted whatever their result.
#include <string>

#include "install/captured_run.h"
#include "install/config_block.h"
#include "install/driver.h"
#include "install/screen.h"
#include "install/transfer.h"

namespace install {

void ExtractArchive(int n) {
  const std::string name = EntryName(n);
  ShowStatus(" Decompressing File " + name, " Decompressing ", true);
  SetTextColour(ColourOf(Colour::kScreen));
  Run().extract_result = RunCaptured(2, 12, name);
  if (Run().extract_result > 0)
    ShowMessage(" Fatal Error During Decompression. CONSULT YOUR SUPPLIER !!. ", ColourOf(Colour::kMessage));
}

void EraseArchive(int n) {
  const std::string name = EntryName(n);
  ShowStatus(" Erasing Archive File " + name, " Erasing ", false);
  RunShellCommand("/C Del " + name + " > Nul");
  CloseWindow(Run().status_window, ColourOf(Colour::kScreen));
}

}  // namespace install
