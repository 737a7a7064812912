#include "platform/menu.h"
#include "shell/data_file_name.h"
#include "shell/program_state.h"

namespace shell {

void SelectDataFile() {
  if (HasCommandLineParameter()) {
    CurrentDataName = DataNameForParameter(CommandLineParameter);
    return;
  }
  const std::string picked = platform::PickFile("DATA\\*.DTA");
  CurrentDataName = picked.empty() ? std::string() : DataNameForChoice(picked);
}

}  // namespace shell
