// The 8.3 names under which the files of a volume are shown, made as VFAT makes
// short names for long ones.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tape {

// A name that DOS could hold as it is: at most 8 + 3 plain ASCII file-name characters.
bool IsPlainShortName(std::string_view name);

// The short names of the files of one directory, in the order given. A plain short
// name is kept (upper case) unless another member already took it in another
// spelling; every other name gets an alias "STEM~N.EXT" that no other name of the
// directory has. The same name given twice (a file added to the archive again)
// gets the same short name both times.
std::vector<std::string> ShortNamesOfDirectory(const std::vector<std::string>& names);

}  // namespace tape
