#include "browse/listing_files.h"

#include "catalog/current_catalog.h"
#include "machine/console/session.h"
#include "machine/dos/files.h"
#include "platform/screen.h"

namespace browse {

void ShowError(std::string_view message) { platform::PopMessage(20, 24, 15, 4, message); }

namespace {

constexpr char kNoDatabase[] = "Error - Can't locate VAULTIX database!";
constexpr char kNoListing[] = "Error - Can't locate VAULTIX Listing!";
constexpr char kNoIndex[] = "Error - Can't locate index file!";

// Every output of OpenListingFiles is a work file, deleted again at exit, so an
// earlier one is deleted and the new one written in its place rather than cut to
// zero: ext4 writes a file cut to zero out to disk as soon as it is closed, while a
// new file deleted again before its write-back need never reach the disk.
machine::dos::Error CreateWorkFile(machine::dos::TextFile& file, std::string_view name) {
  machine::dos::IgnoreError(machine::dos::Delete(name));
  return file.Create(name);
}

bool OpenData(ListingFiles& files) {
  if (files.data.Open(catalog::DataPath()) == machine::dos::Error::None) return true;
  ShowError(kNoDatabase);
  return false;
}

}  // namespace

bool OpenListingFiles(ListingFiles& files, std::string_view output_name) {
  if (!OpenData(files)) return false;
  if (CreateWorkFile(files.output, output_name) != machine::dos::Error::None) {
    files.data.Close();
    ShowError(kNoListing);
    return false;
  }
  if (files.index.Open(catalog::IndexPath()) != machine::dos::Error::None) {
    files.data.Close();
    machine::dos::IgnoreError(files.output.Close());
    ShowError(kNoIndex);
    return false;
  }
  return true;
}

bool OpenCatalogThenOutput(ListingFiles& files, std::string_view output_name) {
  if (!OpenData(files)) return false;
  if (files.index.Open(catalog::IndexPath()) != machine::dos::Error::None) {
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

VolumeTable LoadTitlesAndCloseIndex(ListingFiles& files) {
  VolumeTable table;
  LoadVolumeTable(files.index, table);
  files.index.Close();
  return table;
}

void WriteOutputLine(machine::dos::TextFile& file, std::string_view line) {
  const machine::dos::Error error = file.WriteLine(line);
  if (error != machine::dos::Error::None) machine::RuntimeError(machine::dos::Number(error));
}

}  // namespace browse
