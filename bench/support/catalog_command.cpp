// One catalog command of the catalog program run as a process of its own, on the
// headless console (no terminal to paint, keys typed from the command line), so
// that its whole cost can be timed beside a peer program:
//   catalog_command DIR sort [UNSORTED]       Sort Directory on DIR/DATA/BENCH
//   catalog_command DIR name|description TEXT  the search, its viewer left with Esc
// DIR is drive C: and the working directory. UNSORTED, a data file on the same file
// system, becomes DIR/DATA/BENCH.DTA first as a second name of it (the sort puts its
// new file in that name's place and UNSORTED stays as it was), so that a timer can
// start the command again and again on the same catalog at next to no cost.
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "browse/commands.h"
#include "catalog/commands.h"
#include "catalog/current_catalog.h"
#include "machine/console/headless.h"
#include "machine/console/key_codes.h"
#include "machine/console/session.h"
#include "machine/dos/files.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: catalog_command DIR sort|name|description [TEXT]\n");
    return 2;
  }
  setenv("DOS_DRIVE_C", argv[1], 1);
  setenv("VAULTIX_SPEED", "0", 1);
  std::filesystem::current_path(argv[1]);
  machine::dos::ResetDrives();
  machine::StartHeadless(3);
  catalog::CurrentDataName = "DATA\\BENCH";
  const std::string command = argv[2];
  if (command == "sort") {
    if (argc > 3) {
      std::filesystem::remove("DATA/BENCH.DTA");
      std::filesystem::create_hard_link(argv[3], "DATA/BENCH.DTA");
    }
    catalog::SortCatalog();
    return 0;
  }
  machine::headless::QueueText(argc > 3 ? argv[3] : "");
  machine::headless::QueueKeys({machine::key::kEnter, machine::key::kEscape});
  if (command == "name") browse::SearchByName();
  if (command == "description") browse::SearchByText();
  return 0;
}
