// Whether a logging pass can write its catalog, found out before the tape is read.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace catalog {

// Makes the DATA directory of the working directory, the program's own folder for
// catalogs, when data_name (a path without extension) lies in it and it is missing.
void MakeOwnDirectoryFor(std::string_view data_name);

// Each of the data and index files of data_name must open in the share mode when it
// exists, or be creatable when it does not (a file made and removed again). Gives
// the message for the first file that fails, or nothing. For the holder of the
// catalog's lock: a file made and removed here must be nobody else's.
std::optional<std::string> CatalogWriteProblem(std::string_view data_name);

}  // namespace catalog
