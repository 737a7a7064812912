#include "catalog/current_catalog.h"
#include "catalog/data_file_name.h"
#include "platform/menu.h"

namespace catalog {

namespace {
MainMenuRefresh main_menu_refresh = nullptr;
}  // namespace

bool SelectDataFile() {
  if (HasCommandLineParameter()) {
    CurrentDataName = DataNameForParameter(CommandLineParameter);
  } else {
    const std::string picked = platform::PickFile("DATA\\*.DTA");
    CurrentDataName = picked.empty() ? std::string() : DataNameForChoice(picked);
  }
  return !CurrentDataName.empty();
}

void OnMainMenuRefresh(MainMenuRefresh refresh) { main_menu_refresh = refresh; }

void RefreshMainMenu() {
  if (main_menu_refresh != nullptr) main_menu_refresh();
}

}  // namespace catalog
