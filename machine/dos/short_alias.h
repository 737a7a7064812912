// The 8.3 names under which long or clashing names are seen, made as VFAT makes
// short names for long ones: the one rule for host directories and tape volumes.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace machine::dos {

// A name that DOS could hold as it is: at most 8 + 3 plain ASCII file-name characters.
bool IsPlainShortName(std::string_view name);

// A short name in twelve bytes ("NAME.EXT" at most), padded with NULs.
using ShortNameSlot = std::array<char, 12>;
std::string_view NameIn(const ShortNameSlot& slot);

// The short names of the entries of one directory, in the order given. A plain short
// name is kept (upper case) unless another entry already took it in another
// spelling; every other name gets an alias "STEM~N.EXT" that no other name of the
// directory has. The same name given twice (a file added to an archive again)
// gets the same short name both times. Nothing of the names is copied.
std::vector<ShortNameSlot> ShortNameSlotsOfDirectory(std::span<const std::string_view> names);
// The same as strings.
std::vector<std::string> ShortNamesOfDirectory(const std::vector<std::string>& names);
std::vector<std::string> ShortNamesOfDirectory(const std::vector<std::string_view>& names);

}  // namespace machine::dos
