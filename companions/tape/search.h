// The search itself: the listing lines of the chosen volumes for one request.
#pragma once

#include <string>
#include <vector>

#include "companions/tape/archive_listing.h"
#include "companions/tape/command_line.h"

namespace tape {

// For each volume its title line, then one line for each file whose 8.3 name
// matches the pattern and that lies in the requested directory or below it.
std::vector<std::string> SearchLines(const std::vector<Volume>& volumes, const SearchRequest& request);

}  // namespace tape
