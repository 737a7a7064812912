// The new name of a file renamed or copied under a wildcard name, as DOS forms it.
#pragma once

#include <string>
#include <string_view>

namespace command {

// Name and extension are taken apart; in each, "?" takes the old name's character
// at the same place (nothing when it has none) and "*" takes the rest of the old
// part; other characters stand for themselves. "*.BAK" turns FOO.TXT into FOO.BAK.
std::string ApplyNamePattern(std::string_view pattern, std::string_view name);

bool HasWildcard(std::string_view text);

}  // namespace command
