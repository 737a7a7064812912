#include "browse/listing_files.h"

#include "catalog/current_catalog.h"
#include "machine/console/session.h"
#include "platform/screen.h"

namespace browse {

std::string DataFileName() { return catalog::CurrentDataName + ".DTA"; }
std::string IndexFileName() { return catalog::CurrentDataName + ".IND"; }

void ShowError(std::string_view message) { platform::PopMessage(20, 24, 15, 4, message); }

namespace {

constexpr char kNoDatabase[] = "Error - Can't locate VAULTIX database!";
constexpr char kNoListing[] = "Error - Can't locate VAULTIX Listing!";
constexpr char kNoIndex[] = "Error - Can't locate index file!";

bool OpenData(ListingFiles& files) {
  if (files.data.Open(DataFileName()) == machine::dos::Error::None) return true;
  ShowError(kNoDatabase);
  return false;
}

}  // namespace

bool OpenListingFiles(ListingFiles& files, std::string_view output_name) {
  if (!OpenData(files)) return false;
  if (files.output.Create(output_name) != machine::dos::Error::None) {
    files.data.Close();
    ShowError(kNoListing);
    return false;
  }
  if (files.index.Open(IndexFileName()) != machine::dos::Error::None) {
    files.data.Close();
    machine::dos::IgnoreError(files.output.Close());
    ShowError(kNoIndex);
    return false;
  }
  return true;
}

bool OpenCatalogThenOutput(ListingFiles& files, std::string_view output_name) {
  if (!OpenData(files)) return false;
  if (files.index.Open(IndexFileName()) != machine::dos::Error::None) {
    files.data.Close();
    ShowError(kNoIndex);
    return false;
  }
  if (files.output.Create(output_name) != machine::dos::Error::None) {
    files.data.Close();
    files.index.Close();
    ShowError(kNoListing);
    return false;
  }
  return true;
}

void WriteOutputLine(machine::dos::TextFile& file, std::string_view line) {
  const machine::dos::Error error = file.WriteLine(line);
  if (error != machine::dos::Error::None) machine::RuntimeError(machine::dos::Number(error));
}

}  // namespace browse
