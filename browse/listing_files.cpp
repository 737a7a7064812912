#include "browse/listing_files.h"

#include "machine/console/session.h"
#include "platform/screen.h"
#include "shell/program_state.h"

namespace browse {

std::string DataFileName() { return shell::CurrentDataName + ".DTA"; }
std::string IndexFileName() { return shell::CurrentDataName + ".IND"; }

void ShowError(std::string_view message) { platform::PopMessage(20, 24, 15, 4, message); }

bool OpenListingFiles(ListingFiles& files, std::string_view output_name) {
  if (files.data.Open(DataFileName()) != machine::dos::Error::None) {
    ShowError("Error - Can't locate VAULTIX database!");
    return false;
  }
  if (files.output.Create(output_name) != machine::dos::Error::None) {
    files.data.Close();
    ShowError("Error - Can't locate VAULTIX Listing!");
    return false;
  }
  if (files.index.Open(IndexFileName()) != machine::dos::Error::None) {
    files.data.Close();
    files.output.Close();
    ShowError("Error - Can't locate index file!");
    return false;
  }
  return true;
}

void WriteOutputLine(machine::dos::TextFile& file, std::string_view line) {
  const machine::dos::Error error = file.WriteLine(line);
  if (error != machine::dos::Error::None) machine::RuntimeError(machine::dos::Number(error));
}

}  // namespace browse
