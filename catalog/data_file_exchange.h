// How a rewritten data file takes the old one's place. The new records are written
// to a work file beside the data file ("NAME.$$$"); only when it is complete and
// closed does the old data file go and the work file take its name. A run ended
// between those two steps leaves the complete new catalog under the work name, and
// FinishExchange completes the exchange the next time the catalog is used.
#pragma once

#include <string>
#include <string_view>

namespace catalog {

std::string ExchangeFileFor(std::string_view data_name);  // data_name without extension

// The complete work file becomes the data file.
void ReplaceDataFile(std::string_view data_name);

// When the data file is missing but its work file is there, the work file becomes
// the data file.
void FinishExchange(std::string_view data_name);

}  // namespace catalog
