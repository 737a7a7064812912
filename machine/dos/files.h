// DOS file services over the host file system (INT 21h as the programs use it).
//
// A DOS path names a drive and a directory on the host: drive X is the host
// directory in DOS_DRIVE_X; without DOS_DRIVE_C, C: is the host root, or for a
// program started inside the per-user drive ${XDG_DATA_HOME:-$HOME/.local/share}/
// vaultix/C, that directory. "\" and "/" both separate names. Existing entries are
// found by name without regard to case after each name is cut to 8.3 as DOS cuts
// it; a host name that is no 8.3 name is seen under an alias "NAM~XXXX.EXT" made
// from that name alone (short_alias.h), so that a saved path keeps naming the same
// entry. A name holding a character DOS refuses gives PathNotFound. Entries the
// system creates get DOS names in upper case; a new name whose stem is a DOS stem of
// its directory already takes that entry's host stem (beside "Backup 2018.DTA",
// BAC~2AA6.IND is made as "Backup 2018.IND"). The DOS current drive and directory
// are kept in step with the host working directory, so that child programs start
// where DOS says they are.
//
// The devices NUL and PRN (also LPT1) are names in every directory, with any
// extension; PRN writes to the sink of devices.h. Handles 0 to 2 are the process's
// standard input, output and error.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "machine/dos/error.h"

namespace machine::dos {

using Handle = int;

// Open mode = access + 16 x sharing, as INT 21h 3Dh takes it.
enum Access : uint8_t { kRead = 0, kWrite = 1, kReadWrite = 2 };
enum Sharing : uint8_t { kCompatibility = 0, kDenyAll = 1, kDenyWrite = 2, kDenyRead = 3, kDenyNone = 4 };
constexpr uint8_t OpenMode(Access access, Sharing sharing) {
  return static_cast<uint8_t>(access | (sharing << 4));
}

enum class Origin : uint8_t { kStart = 0, kCurrent = 1, kEnd = 2 };

namespace attr {
constexpr uint8_t kReadOnly = 0x01;
constexpr uint8_t kHidden = 0x02;
constexpr uint8_t kSystem = 0x04;
constexpr uint8_t kVolume = 0x08;
constexpr uint8_t kDirectory = 0x10;
constexpr uint8_t kArchive = 0x20;
constexpr uint8_t kAll = 0x3F;
}  // namespace attr

// Handles and data.
Outcome<Handle> Open(std::string_view path, uint8_t mode);
Outcome<Handle> Create(std::string_view path, uint8_t attributes = 0);  // create or truncate
Outcome<uint32_t> Read(Handle handle, std::span<uint8_t> buffer);        // 0 at end of file
Outcome<uint32_t> Write(Handle handle, std::span<const uint8_t> data);   // empty data truncates here
Outcome<uint32_t> Seek(Handle handle, int64_t offset, Origin origin);    // the new position
Outcome<uint32_t> FileSize(Handle handle);
Error Close(Handle handle);
Outcome<uint32_t> FileDateTime(Handle handle);  // packed DOS date << 16 | time
Error SetFileDateTime(Handle handle, uint32_t date_time);
uint8_t OpenModeOf(Handle handle);  // as given to Open (Create: read/write)
// INT 21h 45h: a second handle on the same open file, sharing its position.
Outcome<Handle> Duplicate(Handle handle);
// INT 21h 46h: target (closed first when open) becomes a duplicate of handle, as a
// program redirects or restores a standard handle.
Error ForceDuplicate(Handle handle, Handle target);
Error Commit(Handle handle);        // INT 21h 68h: what was written is on the disk

// Names.
Error Delete(std::string_view path);
Error Rename(std::string_view from, std::string_view to);
// Gives a file the name of an existing file in one step: at every moment the name
// stands for the old file or the new one. The target may also not exist yet.
Error ReplaceFile(std::string_view from, std::string_view to);
Outcome<uint8_t> Attributes(std::string_view path);
// Attributes(prefix + name) for each name, the prefix ("A:\X\", "C:", "") resolved
// once: a program search tries three extensions in every PATH directory.
std::vector<Outcome<uint8_t>> AttributesIn(std::string_view prefix, const std::vector<std::string>& names);
Error MakeDirectory(std::string_view path);
Error RemoveDirectory(std::string_view path);

// Drives and the current directory.
char CurrentDrive();                                      // 'A'..'Z'
Error SelectDrive(char letter);                           // either case
bool DriveExists(char letter);
Error ChangeDirectory(std::string_view path);             // may name a drive: sets that drive's
Outcome<std::string> CurrentDirectory(char drive = 0);    // without drive and leading "\"; 0 = current
Outcome<std::string> AbsolutePath(std::string_view path); // "C:\DIR\NAME" in upper case, "." and ".." resolved
// Whether two paths lead to one file (a host link included), or to the one place a
// create would make it (a device: the same device); nothing when either cannot be
// resolved.
std::optional<bool> SameEntry(std::string_view a, std::string_view b);
// Whether a path to a directory goes through a name that another entry of the same
// directory contends for (two spellings of one name, "tape" and "TAPE", or two long
// names whose aliases came out alike): saved, such a path could come to name the
// other entry. PathNotFound when the directory is not there.
Outcome<bool> NamesDirectoryThroughContestedName(std::string_view dos_path);
Outcome<int64_t> FreeSpace(char drive);                   // capped at 2,147,483,647
// The same of the disk that holds the current directory, which on the host may be
// another than its drive's root (a small disk mounted inside the drive).
Outcome<int64_t> FreeSpaceInCurrentDirectory();

// Directory search (INT 21h 4Eh/4Fh). The search state is the value itself.
struct FindData {
  std::string name;      // the 8.3 name as found, upper case
  uint8_t attributes = 0;
  uint32_t size = 0;
  uint32_t date_time = 0;  // packed DOS date << 16 | time
  // Search state.
  struct Entry {
    std::string dos_name;  // 8.3 name or alias
    std::string host_name;
  };
  std::vector<Entry> pending;  // entries still to look at, the next last
  std::string host_directory;
  std::string pattern;
  uint8_t mask = 0;
};
// Normal files are always found, directories and hidden files only with their bit in
// the mask; every entry is shown under its 8.3 name or its alias, in the order of
// those names. NoMoreFiles when nothing matches, PathNotFound when the directory
// does not exist or the pattern is no DOS name (wildcards allowed).
Error FindFirst(std::string_view path_pattern, uint8_t attribute_mask, FindData& data);
Error FindNext(FindData& data);

// The host side, for starting programs and for companions that take host paths.
Outcome<std::string> HostPath(std::string_view dos_path);  // the entry may not exist yet
Outcome<std::string> HostCurrentDirectory();  // the current drive's current directory
Outcome<std::string> DosPathOf(std::string_view host_path);
// The host descriptor a handle reads and writes, for a child program's standard
// handles (the null device has one too); AccessDenied for the printer.
Outcome<int> HostDescriptor(Handle handle);
// Reads DOS_DRIVE_* and the host working directory again (at start, and in tests).
void ResetDrives();

}  // namespace machine::dos
