// Which folder of the tree may include headers of which: the layers of the two
// programs, the machine's parts among themselves, and the headers kept private to
// their folder (those that open a "detail" namespace).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace layers {

// The folder a file belongs to for the rules: "machine/dos", "companions/tape",
// "tests/machine/console", "catalog".
std::string UnitOf(std::string_view path);

// Why the file at from_path may not include include_path, or nothing when it may.
// include_is_detail: the included header opens a "detail" namespace, which only its
// own folder and that folder's tests (tests/machine/dos for machine/dos) may include.
std::optional<std::string> IncludeProblem(std::string_view from_path, std::string_view include_path,
                                          bool include_is_detail);

}  // namespace layers
