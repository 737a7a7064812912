#include "shell/startup.h"

#include "catalog/commands.h"
#include "catalog/current_catalog.h"
#include "machine/console/session.h"
#include "machine/dos/files.h"
#include "machine/printer/printer.h"
#include "platform/console.h"
#include "platform/screen.h"
#include "shell/configuration.h"
#include "shell/main_menu.h"

namespace shell {

namespace {

void PrepareBackground() {
  // Ctrl-Break never ends the program: the console delivers it as a key.
  platform::ShadeRegion(1, 2, 80, 24, 9, 0, 219);
  platform::HideCursor();
}

// A tape software directory reached through an alias that another entry of its
// directory contends for could be the other one at the next start: the program
// would log, sort and clean up there. It is refused as a directory DOS cannot
// reach, after a word on how to make it safe.
void RefuseContestedDirectory(const std::string& directory) {
  const machine::dos::Outcome<bool> contested = machine::dos::NamesDirectoryThroughContestedName(directory);
  if (!contested.ok() || !contested.value) return;
  platform::PopMessage(10, 24, 15, 4, "Error - The CMS directory's alias can change, give it a DOS name!");
  platform::ShowCursor();
  machine::RuntimeError(machine::dos::Number(machine::dos::Error::PathNotFound));
}

// Exit code 1 tells a caller that the pass logged nothing: it stopped on an error
// or the tape held no file to log.
[[noreturn]] void RunOneLoggingPass() {
  const bool logged = catalog::LogNewFiles();
  platform::SetTextWindow(1, 1, 80, 25);
  platform::ClearScreen();
  platform::PaintRegion(1, 1, 80, 25, 15, 0);
  platform::ShowCursor();
  machine::EndProgram(logged ? 0 : 1);
}

}  // namespace

void RunCatalogProgram(const std::string& catalog_name) {
  catalog::CommandLineParameter = catalog_name;
  catalog::OnMainMenuRefresh(&SetupMainMenu);
  platform::StartScreenServices();
  catalog::PrinterPort = 0;
  machine::ConnectPrinterPort();
  platform::HideCursor();
  platform::ClearScreen();

  catalog::CmsDirectory = ReadCmsDirectory();
  RefuseContestedDirectory(catalog::CmsDirectory);
  EnterCmsDirectory(catalog::CmsDirectory);

  PrepareBackground();
  if (catalog::HasCommandLineParameter()) RunOneLoggingPass();
  DrawTitleBackdrop();
  RunMainLoop();
}

}  // namespace shell
