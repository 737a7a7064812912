// The index file's volume titles: each title once, only ever appended, so that a
// volume's record number never changes.
#pragma once

#include <cstdint>
#include <string_view>

namespace catalog {

// The record number of the title in the index file at index_path, the last equal
// record winning; a title not there yet is appended, and a missing index file is
// created with the title as record 0; any other failure to open it ends the program
// (a new index in its place would give the old records other titles). The title is
// taken cut to 80 characters.
uint32_t RegisterTitle(std::string_view index_path, std::string_view title);

}  // namespace catalog
