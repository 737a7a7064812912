// The sort as a step of a command: the records of a data file in ascending order of
// name, one record of each name kept (the duplicate rule of sort_table.h), the
// records marked "DELETEDFILE" dropped, written to a work file, with the progress
// box and the messages of "Sort Directory".
#pragma once

#include <string_view>

namespace catalog {

enum class SortOutcome {
  kSorted,         // the work file holds the sorted records, on the disk; an empty
                   // VAULTIX.111 is left in the working directory, as it always was
  kNothingToSort,  // 0 or 1 record: nothing written
  kTooManyNames,   // more distinct names than a catalog holds: refused, after the message
  kNotFound,       // no data file, after the message
};

// data_path and work_path may name one file: the records are read whole first.
SortOutcome SortDataFileInto(std::string_view data_path, std::string_view work_path);

}  // namespace catalog
