#include "catalog/records.h"

#include <gtest/gtest.h>

#include <string>

namespace catalog {
namespace {

using Bytes52 = std::array<uint8_t, kCatalogRecordSize>;
using Bytes81 = std::array<uint8_t, kVolumeRecordSize>;

// Hex pairs, blanks ignored.
template <std::size_t N>
std::array<uint8_t, N> FromHex(std::string_view hex) {
  std::array<uint8_t, N> bytes{};
  std::size_t n = 0;
  for (std::size_t i = 0; i < hex.size();) {
    if (hex[i] == ' ') {
      ++i;
      continue;
    }
    bytes.at(n++) = static_cast<uint8_t>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16));
    i += 2;
  }
  EXPECT_EQ(n, N);
  return bytes;
}

// CONFIG.SYS (11 characters with its blank), 1,234,567 bytes, "boot", volume 258.
const std::string kConfigRecord =
    "0B 434F4E4649472E53595320 00"  // name: length, 11 characters, 1 unused
    "87D61200"                      // size
    "04 626F6F74" + std::string(28 * 2, '0') +  // description: length, 4 characters, 28 unused
    "0201";                         // volume

TEST(CatalogRecordLayout, DecodesEveryFieldAtItsOffset) {
  const CatalogRecord record = DecodeCatalogRecord(FromHex<52>(kConfigRecord));
  EXPECT_EQ(record.name, "CONFIG.SYS ");
  EXPECT_EQ(record.size, 1234567);
  EXPECT_EQ(record.description, "boot");
  EXPECT_EQ(record.volume, 258);
}

TEST(CatalogRecordLayout, EncodesFreshRecordToTheByte) {
  CatalogRecord record;
  record.name = "CONFIG.SYS ";
  record.size = 1234567;
  record.description = "boot";
  record.volume = 258;
  EXPECT_EQ(EncodeCatalogRecord(record), FromHex<52>(kConfigRecord));
}

TEST(CatalogRecordLayout, NegativeAndExtremeIntegersAreLittleEndianTwosComplement) {
  CatalogRecord record;
  record.size = -2;
  record.volume = -32768;
  const Bytes52 bytes = EncodeCatalogRecord(record);
  EXPECT_EQ(bytes[13], 0xFE);
  EXPECT_EQ(bytes[16], 0xFF);
  EXPECT_EQ(bytes[50], 0x00);
  EXPECT_EQ(bytes[51], 0x80);
  EXPECT_EQ(DecodeCatalogRecord(bytes).size, -2);
  EXPECT_EQ(DecodeCatalogRecord(bytes).volume, -32768);
}

TEST(CatalogRecordLayout, RoundTripKeepsLeftoversAndOversizedLengths) {
  Bytes52 bytes{};
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(0x41 + i % 26);
  bytes[0] = 3;     // leftovers behind a 3-character name
  bytes[17] = 200;  // a length past the description's room
  const CatalogRecord record = DecodeCatalogRecord(bytes);
  EXPECT_EQ(record.name.size(), 3u);
  EXPECT_EQ(record.description.size(), kDescriptionRoom);
  EXPECT_EQ(record.description.front(), static_cast<char>(bytes[18]));
  EXPECT_EQ(EncodeCatalogRecord(record), bytes);
}

TEST(CatalogRecordLayout, ShorterTextLeavesOldCharactersBehindItsLength) {
  CatalogRecord record = DecodeCatalogRecord(FromHex<52>(kConfigRecord));
  record.description = "b";
  record.name = "DELETEDFILE";
  const Bytes52 bytes = EncodeCatalogRecord(record);
  EXPECT_EQ(bytes[0], 11);
  EXPECT_EQ(std::string(bytes.begin() + 1, bytes.begin() + 12), "DELETEDFILE");
  EXPECT_EQ(bytes[17], 1);
  EXPECT_EQ(std::string(bytes.begin() + 18, bytes.begin() + 22), "boot");
}

TEST(CatalogRecordLayout, TooLongTextsAreCutToTheirRoom) {
  CatalogRecord record;
  record.name = "ABCDEFGHIJKLMNOP";
  record.description = std::string(40, 'd');
  const Bytes52 bytes = EncodeCatalogRecord(record);
  EXPECT_EQ(bytes[0], 12);
  EXPECT_EQ(bytes[13], 0);  // size untouched by the name
  EXPECT_EQ(bytes[17], 32);
  EXPECT_EQ(bytes[50], 0);  // volume untouched by the description
}

TEST(VolumeRecordLayout, TitleAtOffsetZeroAndRoundTrip) {
  const std::string hex = "05 5441504531" + std::string(75 * 2, '0');
  const Bytes81 fixture = FromHex<81>(hex);
  VolumeRecord fresh;
  fresh.title = "TAPE1";
  EXPECT_EQ(EncodeVolumeRecord(fresh), fixture);
  EXPECT_EQ(DecodeVolumeRecord(fixture).title, "TAPE1");

  Bytes81 odd = fixture;
  odd[0] = 0xFF;
  odd[80] = 'Z';
  const VolumeRecord read = DecodeVolumeRecord(odd);
  EXPECT_EQ(read.title.size(), kTitleRoom);
  EXPECT_EQ(read.title.back(), 'Z');
  EXPECT_EQ(EncodeVolumeRecord(read), odd);
}

}  // namespace
}  // namespace catalog
