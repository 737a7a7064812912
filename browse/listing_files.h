// The files a listing command holds while it runs: the catalog's data and index
// files and the text file it writes.
#pragma once

#include <string>
#include <string_view>

#include "browse/volume_table.h"
#include "catalog/record_file.h"
#include "machine/dos/text_file.h"

namespace browse {

struct ListingFiles {
  catalog::DataFile data;
  catalog::IndexFile index;
  machine::dos::TextFile output;
};

// Opens the data file, creates the output and opens the index file, in that order.
// The output is a work file of the run: an earlier one is deleted, not cut to zero.
// A failure closes what was opened, shows its message on row 24 and returns false.
bool OpenListingFiles(ListingFiles& files, std::string_view output_name);
// The same files and messages, but the output (a report the user keeps, cut to zero
// if it exists) is created only once both catalog files are open, so that a failed
// open leaves an earlier output file as it was.
bool OpenCatalogThenOutput(ListingFiles& files, std::string_view output_name);

// Loads every volume title of the open index file and closes it.
VolumeTable LoadTitlesAndCloseIndex(ListingFiles& files);

// Writes a line to a text file being written; a failure stops the program.
void WriteOutputLine(machine::dos::TextFile& file, std::string_view line);

void ShowError(std::string_view message);  // white on red from column 20 of row 24

}  // namespace browse
