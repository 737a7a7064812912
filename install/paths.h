// Paths and files as the installer tests them, in DOS form.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace install {

// A file of that name (spaces removed, cut to 79 characters) exists; blank names
// are never found. A drive that is not there holds no files.
bool FileExists(std::string_view name);
// The size of that file (spaces removed), none when it cannot be opened for reading.
std::optional<uint32_t> FileSizeOf(std::string_view name);
// Both files (spaces removed) can be read whole and hold the same bytes.
bool SameContents(std::string_view first, std::string_view second);
// A directory search of path + "\*.*" finds an entry or ends with no more files.
bool DirectoryExists(std::string_view path);
std::string FullPath(std::string_view path);
// Whether the drive of the path can be entered (true for a path without a drive).
bool DriveReady(std::string_view path);
// Every directory name after the drive part or root is at most 11 characters and
// holds no character a name may not have.
bool PathNameValid(std::string_view path);
// Creates every missing directory of the path; failures are not reported.
void MakeDirectoryChain(std::string_view path);

}  // namespace install
