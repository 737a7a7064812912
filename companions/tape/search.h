// The search itself: the listing lines of one volume for one request.
#pragma once

#include <cstdio>

#include "companions/tape/archive_listing.h"
#include "companions/tape/command_line.h"

namespace tape {

// The volume's title line, then one line for each file whose 8.3 name matches the
// pattern and that lies in the requested directory or below it, each ended by CR LF.
// False when the output cannot be written.
bool WriteSearchLines(const Volume& volume, const SearchRequest& request, std::FILE* output);

}  // namespace tape
