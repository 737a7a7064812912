// How a catalog is changed so that it is never caught half changed. A command that
// rewrites the catalog writes the new files as work files beside it: the data file
// as NAME.$$$, the index file as NAME.$$I, each put on the disk when complete.
//
// The sort changes the data file alone: the work file takes the data file's name in
// one step. A logging pass changes both files: once both work files are on the disk
// it makes the commit mark NAME.$$C, and from that moment the change counts as made.
// The index then takes its place first (titles are only ever appended, so the old
// records find every title they use in the new index), the data file next, and the
// mark goes last; the path index's work file NAME.$$P, where the pass made one
// (path_index_pass.h), takes its place before the mark goes. A writer that takes the
// catalog first settles what a killed writer left: with the mark there, the work
// files still present take their places; without it, they are incomplete and
// deleted. So a pass killed at any moment leaves the files (and the path index) all
// as they were or all as the pass made them.
#pragma once

#include <string>
#include <string_view>

namespace catalog {

// data_name is the catalog's path without extension.
std::string WorkDataPath(std::string_view data_name);
std::string WorkIndexPath(std::string_view data_name);

// The complete, committed data work file becomes the data file.
void ReplaceDataFile(std::string_view data_name);

// Both work files (the index work file only where one was made) take their places,
// as one change. Each is put on the disk first.
void CommitCatalogChange(std::string_view data_name);

// Finishes or undoes what a writer that was ended left, as the commit mark says;
// this program's own pass first stops writing the path index's work copy.
// For the holder of the catalog's lock only.
void SettleCatalog(std::string_view data_name);

}  // namespace catalog
