// The two record layouts of a catalog: CatalogRecord, one per file found on tape, in
// the data file (".DTA"), and VolumeRecord, one per volume title, in the index file
// (".IND"). Each record keeps the bytes it was read from, so that a record written
// back unchanged keeps every byte, the leftovers behind a text's length included.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace catalog {

constexpr std::size_t kCatalogRecordSize = 52;
constexpr std::size_t kVolumeRecordSize = 81;
constexpr std::size_t kNameRoom = 12;
constexpr std::size_t kDescriptionRoom = 32;
constexpr std::size_t kTitleRoom = 80;
// Where the text fields lie in a data record's bytes.
constexpr std::size_t kNameOffset = 0;
constexpr std::size_t kDescriptionOffset = 17;

// A record named so is dropped by the next sort.
constexpr std::string_view kDeletedName = "DELETEDFILE";

struct CatalogRecord {
  std::string name;         // at most 12 characters
  int32_t size = 0;
  std::string description;  // at most 32 characters
  int16_t volume = 0;       // record number of its title in the index file
  std::array<uint8_t, kCatalogRecordSize> raw{};  // the bytes last read or written
};

struct VolumeRecord {
  std::string title;  // at most 80 characters
  std::array<uint8_t, kVolumeRecordSize> raw{};
};

CatalogRecord DecodeCatalogRecord(std::span<const uint8_t, kCatalogRecordSize> bytes);
// Fields are written over the kept bytes; a text equal to what the kept bytes hold
// leaves its bytes alone, and a longer text than its room is cut to it.
std::array<uint8_t, kCatalogRecordSize> EncodeCatalogRecord(const CatalogRecord& record);

VolumeRecord DecodeVolumeRecord(std::span<const uint8_t, kVolumeRecordSize> bytes);
std::array<uint8_t, kVolumeRecordSize> EncodeVolumeRecord(const VolumeRecord& record);

// A length-prefixed text field of the given room at bytes[0]: a length byte larger
// than the room reads as the room's full length.
std::string DecodeText(std::span<const uint8_t> field, std::size_t room);
std::string_view TextIn(std::span<const uint8_t> field, std::size_t room);  // in the bytes
void EncodeText(std::span<uint8_t> field, std::size_t room, std::string_view text);

}  // namespace catalog
