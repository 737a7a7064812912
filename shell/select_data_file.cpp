#include "platform/menu.h"
#include "shell/data_file_name.h"
#include "shell/program_state.h"

namespace shell {

bool SelectDataFile() {
  if (HasCommandLineParameter()) {
    CurrentDataName = DataNameForParameter(CommandLineParameter);
  } else {
    const std::string picked = platform::PickFile("DATA\\*.DTA");
    CurrentDataName = picked.empty() ? std::string() : DataNameForChoice(picked);
  }
  return !CurrentDataName.empty();
}

}  // namespace shell
