// DOS path helpers the internal commands share, over the machine layer's files.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "machine/dos/error.h"

namespace command {

// The directory part of a path, its separator kept: "A:\X\*.TXT" gives "A:\X\",
// "C:FOO" gives "C:", a bare name gives "".
std::string DirectoryPrefix(std::string_view path);
std::string_view LastComponent(std::string_view path);
std::string JoinPath(std::string_view directory, std::string_view name);

// NUL in any case, with or without a path or extension.
bool IsNulDevice(std::string_view path);

bool IsDirectory(std::string_view path);
bool Exists(std::string_view path);
// Two names for the same file: both lead to one entry.
bool SamePath(std::string_view a, std::string_view b);

// The names a pattern matches, each joined to the pattern's directory, in
// directory order; directories left out. Error when nothing matches.
machine::dos::Outcome<std::vector<std::string>> MatchingFiles(std::string_view pattern);

machine::dos::Outcome<std::vector<uint8_t>> ReadWholeFile(std::string_view path);

// The message for a failed lookup: "File not found", "Path not found",
// "Invalid drive specification" or "Access denied".
std::string_view LookupMessage(machine::dos::Error error);

// The message for a file that could not be created: "Access denied" for an existing
// read-only file, "Invalid drive specification", "Path not found" for a missing
// directory, otherwise "File creation error".
std::string_view CreateFailureMessage(std::string_view path, machine::dos::Error error);

}  // namespace command
