// A catalog read whole without a screen, for the shell's commands that answer on
// the standard streams: which catalogs a DATA folder holds, their records and
// titles, and the descriptions by name.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "catalog/records.h"

namespace catalog {

// The catalogs of the folder ("DATA"): the DOS stems of its .DTA files, in name
// order; nothing when the folder cannot be read.
std::optional<std::vector<std::string>> CatalogNamesIn(std::string_view folder);

// The titles of the catalog's index file by record number; empty without one.
std::vector<std::string> CatalogTitles(std::string_view data_name);

// Each record of the catalog's data file in file order; false when it cannot be
// opened.
bool VisitCatalogRecords(std::string_view data_name, const std::function<void(const CatalogRecord&)>& visit);

// The description of each described record by its name (the first described record
// of a name where the catalog is unsorted).
using Descriptions = std::unordered_map<std::string, std::string>;
Descriptions DescribedNames(std::string_view data_name);

}  // namespace catalog
