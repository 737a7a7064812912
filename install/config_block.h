// The installer's configuration block: 7,597 bytes of length-prefixed texts and
// flag bytes, built into the program file between the markers "INSTBOS1" and
// "INSTBOS2" so that a configuration tool can find it there and rewrite it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace install {

constexpr std::size_t kBlockSize = 7597;
using ConfigBytes = std::array<uint8_t, kBlockSize>;

// A text field: a count byte at offset, then room characters.
struct TextField {
  uint16_t offset;
  uint8_t room;
};
// Eight text fields one after the other.
struct LineList {
  uint16_t offset;
  uint8_t room;
};
struct FileTableList {};

constexpr TextField kFirstMarker{0, 8};
constexpr std::string_view kFirstMarkerText = "INSTBOS1";
constexpr TextField kShortName{9, 8};
constexpr TextField kTitle{18, 30};
constexpr TextField kDefaultTarget{49, 40};
constexpr uint16_t kFileTableOffset = 90;
constexpr int kFileEntries = 50;
constexpr uint16_t kFileEntrySize = 96;
constexpr TextField kRequiredSpace{4890, 8};
constexpr uint16_t kRemOutAutoexec = 4899;
constexpr LineList kAutoexecLines{4900, 40};
constexpr uint16_t kAddTargetToPath = 5228;
constexpr LineList kAutoexecNote{5229, 60};
constexpr LineList kConfigLines{5717, 40};
constexpr TextField kFilesValue{6045, 5};
constexpr TextField kBuffersValue{6051, 5};
constexpr LineList kConfigNote{6057, 60};
constexpr LineList kStartScreen{6545, 60};
constexpr uint16_t kOfferReboot = 7033;
constexpr LineList kRebootScreen{7034, 60};
constexpr TextField kFooterLine{7522, 60};
constexpr uint16_t kColours = 7583;
constexpr TextField kSecondMarker{7588, 8};
constexpr std::string_view kSecondMarkerText = "INSTBOS2";
constexpr FileTableList kFileTable{};
constexpr int kListLines = 8;

// Offsets inside one FileEntry.
constexpr uint16_t kEntryFileName = 0;
constexpr uint16_t kEntrySubDir = 13;
constexpr uint16_t kEntryText = 54;
constexpr uint16_t kEntryKind = 95;

// The texts of list line n (1..8) and of file entry n (1..50).
constexpr TextField LineOf(LineList list, int n) {
  return {static_cast<uint16_t>(list.offset + (n - 1) * (list.room + 1)), list.room};
}
constexpr uint16_t EntryOffset(int n) {
  return static_cast<uint16_t>(kFileTableOffset + (n - 1) * kFileEntrySize);
}
constexpr TextField FileNameOf(int n) { return {static_cast<uint16_t>(EntryOffset(n) + kEntryFileName), 12}; }
constexpr TextField SubDirOf(int n) { return {static_cast<uint16_t>(EntryOffset(n) + kEntrySubDir), 40}; }
constexpr TextField EntryTextOf(int n) { return {static_cast<uint16_t>(EntryOffset(n) + kEntryText), 40}; }
constexpr uint16_t EntryKindOf(int n) { return static_cast<uint16_t>(EntryOffset(n) + kEntryKind); }

enum class Colour : uint8_t { kScreen = 0, kTextBox, kStatus, kMessage, kInput };

// Byte-level access to any block, as the configuration tool sees it. A count larger
// than the field's room reads as the whole room.
std::string ReadText(const ConfigBytes& block, TextField field);
void WriteText(ConfigBytes& block, TextField field, std::string_view text);

// The block built into this program, read through volatile memory so that what a
// tool wrote into the program file is what the run sees.
ConfigBytes ReadBuiltInBlock();

// The block of this run: loaded from the built-in one at start, read-only but for
// DefaultTarget (tests put their own blocks here).
ConfigBytes& Config();
void LoadBuiltInConfig();

std::string FieldText(TextField field);
void SetFieldText(TextField field, std::string_view text);
std::string LineText(LineList list, int n);
bool FlagSet(uint16_t offset);  // exactly 'Y'
uint8_t ColourOf(Colour role);
char EntryKind(int n);

}  // namespace install
