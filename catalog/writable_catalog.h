// Whether a logging pass can write its catalog, found out before the tape is read.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace catalog {

// Each of the data and index files of data_name (a path without extension) must
// open in the share mode when it exists, or be creatable when it does not (a file
// made and removed again). A missing DATA directory of the working directory, the
// program's own folder for catalogs, is made. Gives the message for the first file
// that fails, or nothing.
std::optional<std::string> CatalogWriteProblem(std::string_view data_name);

}  // namespace catalog
