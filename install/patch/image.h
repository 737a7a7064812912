// A program file read whole, and the place of a record in it found by its marker.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace install::patch {

std::optional<std::string> ReadImage(const std::string& path);
// Rewrites the bytes at offset in place, keeping the file's mode.
bool WriteImageBytes(const std::string& path, std::size_t offset, std::string_view bytes);

// The offset of the one occurrence of marker; nothing when it is missing or there
// are several (a tool must never patch the wrong copy).
std::optional<std::size_t> FindOnly(std::string_view image, std::string_view marker);

}  // namespace install::patch
