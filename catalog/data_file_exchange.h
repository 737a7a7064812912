// How a rewritten data file takes the old one's place. The new records are written
// to a work file beside the data file ("NAME.$$$") and put on the disk; only then
// does the work file replace the data file, in one step. At every moment the data
// file holds the whole old catalog or the whole new one; a run ended before the
// exchange leaves at most an incomplete work file, which the next sort overwrites.
#pragma once

#include <string>
#include <string_view>

namespace catalog {

std::string ExchangeFileFor(std::string_view data_name);  // data_name without extension

// The complete, committed work file becomes the data file.
void ReplaceDataFile(std::string_view data_name);

}  // namespace catalog
