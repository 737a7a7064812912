#include "install/patch/required_space.h"

#include "install/config_values.h"
#include "install/text.h"
#include "machine/dos/files.h"

namespace install::patch {
namespace {

std::string MarkerField(TextField field, std::string_view marker) {
  return std::string(1, static_cast<char>(field.room)) + std::string(marker);
}

}  // namespace

std::optional<std::size_t> FindBlock(std::string_view image) {
  const std::string first = MarkerField(kFirstMarker, kFirstMarkerText);
  const std::string second = MarkerField(kSecondMarker, kSecondMarkerText);
  for (std::size_t at = image.find(first); at != std::string_view::npos; at = image.find(first, at + 1)) {
    if (image.size() - at >= kBlockSize && image.substr(at + kSecondMarker.offset, second.size()) == second)
      return at;
  }
  return std::nullopt;
}

ConfigBytes BlockAt(std::string_view image, std::size_t offset) {
  ConfigBytes block{};
  for (std::size_t i = 0; i < kBlockSize; ++i) block[i] = static_cast<uint8_t>(image[offset + i]);
  return block;
}

std::optional<int64_t> CopiedBytes(const ConfigBytes& block, char drive, std::string& missing) {
  Config() = block;
  int64_t total = 0;
  for (int n = 1; n <= ListCount(kFileTable); ++n) {
    const std::string name = RemoveSpaces(FieldText(FileNameOf(n)));
    if (name.empty() || EntryKind(n) == 'E') continue;
    machine::dos::FindData found;
    if (machine::dos::FindFirst(std::string(1, drive) + ":\\" + name, 0, found) != machine::dos::Error::None) {
      missing = name;
      return std::nullopt;
    }
    total += found.size;
  }
  return total;
}

bool SetRequiredSpace(ConfigBytes& block, int64_t bytes) {
  const std::string digits = std::to_string(bytes);
  if (bytes < 0 || digits.size() > kRequiredSpace.room) return false;
  WriteText(block, kRequiredSpace, PadLeft(digits, kRequiredSpace.room));
  return true;
}

}  // namespace install::patch
