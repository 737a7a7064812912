// Where an installed program looks for its companions when they are not where its
// own location says: a directory written into the program file when it is
// installed, in a fixed record that a tool finds by its marker and rewrites.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace machine::dos {

// The record: the marker, a little-endian 16-bit length, then the directory's bytes
// in a fixed room. A program as built holds an empty directory.
constexpr std::string_view kInstalledCompanionsMarker = "VAULTIX:INSTALLED-COMPANIONS:";
constexpr std::size_t kInstalledCompanionsRoom = 1024;
constexpr std::size_t kInstalledCompanionsRecordSize =
    kInstalledCompanionsMarker.size() + 2 + kInstalledCompanionsRoom;
using InstalledCompanionsRecord = std::array<uint8_t, kInstalledCompanionsRecordSize>;

// The record holding the directory; nothing when it does not fit the room.
constexpr std::optional<InstalledCompanionsRecord> EncodeInstalledCompanions(std::string_view directory) {
  if (directory.size() > kInstalledCompanionsRoom) return std::nullopt;
  InstalledCompanionsRecord record{};
  std::size_t at = 0;
  for (char c : kInstalledCompanionsMarker) record[at++] = static_cast<uint8_t>(c);
  record[at++] = static_cast<uint8_t>(directory.size() & 0xFF);
  record[at++] = static_cast<uint8_t>(directory.size() >> 8);
  for (char c : directory) record[at++] = static_cast<uint8_t>(c);
  return record;
}

// The directory a record holds (a length past the room reads as the whole room).
std::string DecodeInstalledCompanions(const InstalledCompanionsRecord& record);

// The directory written into this program file; empty in the build tree.
std::string InstalledCompanionsDirectory();

}  // namespace machine::dos
