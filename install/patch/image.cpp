#include "install/patch/image.h"

#include <fstream>
#include <iterator>

namespace install::patch {

std::optional<std::string> ReadImage(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool WriteImageBytes(const std::string& path, std::size_t offset, std::string_view bytes) {
  std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
  if (!file) return false;
  file.seekp(static_cast<std::streamoff>(offset));
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(file.flush());
}

std::optional<std::size_t> FindOnly(std::string_view image, std::string_view marker) {
  const std::size_t first = image.find(marker);
  if (first == std::string_view::npos) return std::nullopt;
  if (image.find(marker, first + 1) != std::string_view::npos) return std::nullopt;
  return first;
}

}  // namespace install::patch
