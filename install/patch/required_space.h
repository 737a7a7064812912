// The product block's RequiredSpace worked out from the files its file table copies.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "install/config_block.h"

namespace install::patch {

// The block as it sits in an installer's program file, from its first marker's
// count byte; nothing when the markers are not where the layout puts them.
std::optional<std::size_t> FindBlock(std::string_view image);
ConfigBytes BlockAt(std::string_view image, std::size_t offset);

// The bytes of every file on the diskette in the drive that a copy or
// self-extracting entry of the block's file table names, found by its DOS name as
// the installer finds it; nothing (and the name in missing) when one is not there.
std::optional<int64_t> CopiedBytes(const ConfigBytes& block, char drive, std::string& missing);

// RequiredSpace as the configuration tool writes it: right-aligned in its 8
// characters; false when the number has more digits than that.
bool SetRequiredSpace(ConfigBytes& block, int64_t bytes);

}  // namespace install::patch
