// The tape named by the TAPE variable, as for tar and mt: a directory whose regular
// files (in name order) are the volumes, a tape device whose tape files (up to each
// filemark) are the volumes, or one archive file that is the only volume.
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

// The volumes to read: all of them, or the one with this number (from 1).
struct VolumeChoice {
  bool all = false;
  uint32_t number = 1;
};

bool OpenTape(const char* tape_variable, Tape& tape, std::string& error);

// Takes each listing as soon as its volume has been read; the volume is dropped after.
using VolumeVisitor = std::function<void(const Volume&)>;

// The listings of the chosen volumes in tape order, each titled by its volume label
// when it has one, otherwise by its file name (or "Volume N" on a device). Fails when
// a chosen volume cannot be read or does not exist; the volumes before it have been
// visited by then.
bool ReadVolumes(const Tape& tape, VolumeChoice choice, const VolumeVisitor& visit, std::string& error);

// The same for a tape device (or any other stream of archives).
bool ReadDeviceVolumes(const std::string& device, VolumeChoice choice, const VolumeVisitor& visit,
                       std::string& error);

}  // namespace tape
