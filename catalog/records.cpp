#include "catalog/records.h"

#include <algorithm>

namespace catalog {
namespace {

constexpr std::size_t kSizeOffset = 13;
constexpr std::size_t kVolumeOffset = 50;
constexpr std::size_t kTitleOffset = 0;

uint32_t ReadLittleEndian(std::span<const uint8_t> bytes, std::size_t count) {
  uint32_t value = 0;
  for (std::size_t i = count; i-- > 0;) value = value << 8 | bytes[i];
  return value;
}

void WriteLittleEndian(std::span<uint8_t> bytes, std::size_t count, uint32_t value) {
  for (std::size_t i = 0; i < count; ++i) {
    bytes[i] = static_cast<uint8_t>(value & 0xFF);
    value >>= 8;
  }
}

// Writes a text field unless the kept bytes already hold that text.
void UpdateText(std::span<uint8_t> field, std::size_t room, std::string_view text) {
  if (DecodeText(field, room) != text.substr(0, room)) EncodeText(field, room, text);
}

}  // namespace

std::string DecodeText(std::span<const uint8_t> field, std::size_t room) {
  return std::string(TextIn(field, room));
}

std::string_view TextIn(std::span<const uint8_t> field, std::size_t room) {
  const std::size_t length = std::min<std::size_t>(field[0], room);
  return std::string_view(reinterpret_cast<const char*>(field.data()) + 1, length);
}

void EncodeText(std::span<uint8_t> field, std::size_t room, std::string_view text) {
  const std::size_t length = std::min(text.size(), room);
  field[0] = static_cast<uint8_t>(length);
  std::copy_n(text.begin(), length, field.begin() + 1);
}

CatalogRecord DecodeCatalogRecord(std::span<const uint8_t, kCatalogRecordSize> bytes) {
  CatalogRecord record;
  std::copy(bytes.begin(), bytes.end(), record.raw.begin());
  record.name = DecodeText(bytes.subspan(kNameOffset), kNameRoom);
  record.size = static_cast<int32_t>(ReadLittleEndian(bytes.subspan(kSizeOffset), 4));
  record.description = DecodeText(bytes.subspan(kDescriptionOffset), kDescriptionRoom);
  record.volume = static_cast<int16_t>(ReadLittleEndian(bytes.subspan(kVolumeOffset), 2));
  return record;
}

std::array<uint8_t, kCatalogRecordSize> EncodeCatalogRecord(const CatalogRecord& record) {
  std::array<uint8_t, kCatalogRecordSize> bytes = record.raw;
  const std::span<uint8_t> all(bytes);
  UpdateText(all.subspan(kNameOffset), kNameRoom, record.name);
  WriteLittleEndian(all.subspan(kSizeOffset), 4, static_cast<uint32_t>(record.size));
  UpdateText(all.subspan(kDescriptionOffset), kDescriptionRoom, record.description);
  WriteLittleEndian(all.subspan(kVolumeOffset), 2,
                    static_cast<uint16_t>(record.volume));
  return bytes;
}

VolumeRecord DecodeVolumeRecord(std::span<const uint8_t, kVolumeRecordSize> bytes) {
  VolumeRecord record;
  std::copy(bytes.begin(), bytes.end(), record.raw.begin());
  record.title = DecodeText(bytes.subspan(kTitleOffset), kTitleRoom);
  return record;
}

std::array<uint8_t, kVolumeRecordSize> EncodeVolumeRecord(const VolumeRecord& record) {
  std::array<uint8_t, kVolumeRecordSize> bytes = record.raw;
  UpdateText(std::span<uint8_t>(bytes).subspan(kTitleOffset), kTitleRoom, record.title);
  return bytes;
}

}  // namespace catalog
