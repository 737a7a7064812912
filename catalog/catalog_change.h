// Work files that a failure must not leave behind. However a command leaves the
// scope of one of these (a return on the way, or a failure that ends the program
// through FileFailure, which runs no destructor), what it covers is settled first.
#pragma once

#include <string>
#include <string_view>

namespace catalog {

// A change of a catalog through its work files (data_file_exchange.h), for the
// holder of the catalog's lock: settled as SettleCatalog does, undone before the
// commit mark and finished after it. So a failed command leaves no work file behind
// and the catalog as it was or as the whole change makes it.
class CatalogChange {
 public:
  explicit CatalogChange(std::string_view data_name);
  CatalogChange(const CatalogChange&) = delete;
  CatalogChange& operator=(const CatalogChange&) = delete;
  ~CatalogChange();
};

// A work file written whole before it takes the name of the file it replaces:
// deleted when the scope ends before that.
class WorkFile {
 public:
  explicit WorkFile(std::string_view path);
  WorkFile(const WorkFile&) = delete;
  WorkFile& operator=(const WorkFile&) = delete;
  ~WorkFile();
};

// For the failure that ends the program: settles what is under way. A failure while
// settling ends the program with its own error.
void SettleWorkUnderWay();

}  // namespace catalog
