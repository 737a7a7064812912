#include "browse/commands.h"
#include "shell/main_menu.h"

namespace browse {

// Printing and the DBF export come with the printer port and the converter.
void PrintCatalog() { shell::NotImplemented(); }
void ExportDbf() { shell::NotImplemented(); }

}  // namespace browse
