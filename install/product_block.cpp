// This product's configuration block, laid out byte for byte at compile time so that
// it sits in the program file's data as a tool expects to find it.
#include <string_view>

#include "install/config_block.h"

namespace install {
namespace {

// A text longer than its room stops the compilation (a throw is not a constant).
constexpr void CheckRoom(TextField field, std::string_view text) {
  if (text.size() > field.room) throw "text longer than its field";
}

constexpr void Put(ConfigBytes& block, TextField field, std::string_view text) {
  CheckRoom(field, text);
  block[field.offset] = static_cast<uint8_t>(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) block[field.offset + 1 + i] = static_cast<uint8_t>(text[i]);
}

// A text filled with spaces to its whole room, as the configuration tool writes it.
constexpr void PutFilled(ConfigBytes& block, TextField field, std::string_view text) {
  CheckRoom(field, text);
  block[field.offset] = field.room;
  for (std::size_t i = 0; i < field.room; ++i)
    block[field.offset + 1 + i] = static_cast<uint8_t>(i < text.size() ? text[i] : ' ');
}

struct EntryValues {
  std::string_view file_name;
  std::string_view sub_dir;
};

constexpr EntryValues kEntries[] = {
    {"VAULTIX.EXE", ""}, {"KELBOBL.COM", ""}, {"KELBOUBL.COM", ""}, {"USERDOC.TXT", ""},
    {"README.1ST", ""},  {"DATA.", "DATA"}, {"VAULTIX.CFG", ""},
};

constexpr std::string_view kStartLines[] = {
    "                  ////  IMPORTANT !!  ////",
    "          Install Vaultix 2.1 into your current",
    "                CMS Tape software directory!",
    "",
    "                 Quenmark Software Limited",
    "             Unit 9, Example Trading Estate,",
    "               Sampleton, Nowhereshire ZZ9 9ZZ",
    "        Telephone 555-0142      Bulletin Board 555-0199",
};

constexpr std::string_view kAutoexecNoteLines[] = {
    "NOTE :- To use the System effectively, changes need to be",
    "made in the  AUTOEXEC.BAT file to automatically start the",
    "system.  If you wish,  we  will  create one  for  you, or",
    "update  your  existing  AUTOEXEC.BAT  (Saving the old one,",
    "for your peace of mind to  AUTOEXEC.OLD) Note :- you will",
    "have to reboot your computer system afterwards.",
};

constexpr std::string_view kConfigNoteLines[] = {
    "   Your CONFIG.SYS needs to be updated",
    "",
    "",
    "   If you wish, we will create one for you, or update the",
    "   existing CONFIG.SYS (Saving the old one for your peace",
    "   of mind to a file called CONFIG.OLD).",
};

constexpr std::string_view kRebootLines[] = {
    "  Your machine will now re-boot as if you have just turned",
    "  the  power  on,  so  that you  can  use your new system.",
    "  Please  remove  the diskette  from the floppy drive now.",
};

template <std::size_t N>
constexpr void PutLines(ConfigBytes& block, LineList list, const std::string_view (&lines)[N]) {
  for (std::size_t i = 0; i < N; ++i) Put(block, LineOf(list, static_cast<int>(i + 1)), lines[i]);
}

constexpr ConfigBytes ProductBlock() {
  ConfigBytes block{};
  Put(block, kFirstMarker, kFirstMarkerText);
  Put(block, kShortName, "INSTALL ");
  PutFilled(block, kTitle, "Vaultix 2.1");
  PutFilled(block, kDefaultTarget, "C:\\TAPE");
  int n = 1;
  for (const EntryValues& entry : kEntries) {
    PutFilled(block, FileNameOf(n), entry.file_name);
    PutFilled(block, SubDirOf(n), entry.sub_dir);
    PutFilled(block, EntryTextOf(n), "");
    block[EntryKindOf(n)] = 'C';
    ++n;
  }
  Put(block, kRequiredSpace, "  139264");
  block[kRemOutAutoexec] = 'N';
  block[kAddTargetToPath] = 'N';
  PutLines(block, kAutoexecNote, kAutoexecNoteLines);
  Put(block, kFilesValue, "    0");
  Put(block, kBuffersValue, "    0");
  PutLines(block, kConfigNote, kConfigNoteLines);
  PutLines(block, kStartScreen, kStartLines);
  block[kOfferReboot] = 'N';
  PutLines(block, kRebootScreen, kRebootLines);
  Put(block, kFooterLine, "Vaultix (c) Quenmark Software   Tel 555-0142   BBS 555-0199");
  const uint8_t colours[] = {0x13, 0x70, 0x30, 0x4F, 0x71};
  for (std::size_t i = 0; i < 5; ++i) block[kColours + i] = colours[i];
  Put(block, kSecondMarker, kSecondMarkerText);
  return block;
}

}  // namespace

// Not const: a tool rewrites these bytes in the program file, and the run must read
// what is there rather than what the compiler saw.
constinit ConfigBytes gBuiltInBlock = ProductBlock();

}  // namespace install
