// The matching rules of the catalog search: a contiguous substring, letters a to z
// compared without regard to case, no wildcards, blanks counting.
#pragma once

#include <string_view>

namespace browse {

// An empty wanted text is found nowhere.
bool ContainsIgnoringCase(std::string_view text, std::string_view wanted);

}  // namespace browse
