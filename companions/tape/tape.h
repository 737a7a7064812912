// The tape named by the TAPE variable, as for tar and mt: a directory whose regular
// files that are archives (in name order) are the volumes, a tape device whose tape
// files (up to each filemark) are the volumes, a stream (a pipe, any other device)
// whose archives are the volumes, or one archive file that is the only volume.
// Besides the volumes, a reading gives notes: a file of a directory that is no
// archive and was skipped, a volume damaged partway, a stream that was stopped.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "companions/tape/archive_listing.h"

namespace tape {

enum class TapeKind { kDirectory, kDevice, kArchiveFile };

struct Tape {
  TapeKind kind = TapeKind::kArchiveFile;
  std::string path;                       // host path
  std::vector<std::string> volume_files;  // host paths of the volumes (not for a device)
};

// The volumes to read: all of them, or the one with this number (from 1). With
// remember, the volume files of a directory tape or the one archive file are taken
// from the memo of the working directory (volume_memo.h) where it holds them as
// they are; a reading of all volumes leaves a new memo, and the reading of the
// memo's last volume removes it.
struct VolumeChoice {
  bool all = false;
  uint32_t number = 1;
  bool remember = false;
};

bool OpenTape(const char* tape_variable, Tape& tape, std::string& error);

// Takes each listing as soon as its volume has been read (the volume is dropped
// after), and each note, in tape order: a damaged volume's note follows it.
struct TapeVisitor {
  std::function<void(const Volume&)> volume;
  std::function<void(const std::string&)> note;
};

// The listings of the chosen volumes in tape order, each titled by its volume label
// when it has one, otherwise by its file name (or "Volume N" on a device or stream).
// A damaged volume is listed up to the damage. Notes name only what concerns the
// chosen volumes, and every skipped file when all are chosen. Fails when the tape
// holds no volume, or not the chosen one; the volumes before have been visited then.
bool ReadVolumes(const Tape& tape, VolumeChoice choice, const TapeVisitor& visit, std::string& error);

// The same for a tape device or a stream.
bool ReadDeviceVolumes(const std::string& device, VolumeChoice choice, const TapeVisitor& visit,
                       std::string& error);

// "volume 2 (Monday)" or "volume 2 (Monday, mon.tar)": how a note names a volume.
std::string VolumeInNote(uint32_t number, const std::string& title, const std::string& file_name = "");
// "3 volumes", "1 volume".
std::string VolumeCount(std::size_t count);
// The error of a volume chosen past the tape's last: "no volume 4: the tape holds 3 volumes".
std::string NoSuchVolume(uint32_t number, std::size_t count);
// The note of a volume whose listing stops at its damage.
std::string DamageNote(uint32_t number, const Volume& volume, const std::string& file_name = "");

}  // namespace tape
