// The DOS handle table: what each open handle stands for.
#pragma once

#include <cstdint>

#include "machine/dos/devices.h"
#include "machine/dos/files.h"

namespace machine::dos::detail {

struct OpenFile {
  Device device = Device::kNone;  // kNone: a host file
  int fd = -1;
  int printer_job = -1;
  uint8_t mode = 0;               // access + 16 x sharing, as opened
  bool regular = false;           // a regular host file (reads fill the whole buffer)
  bool owns_fd = true;            // false for the standard handles 0 to 2
  uint64_t device_id = 0;         // with inode: which host file, for sharing
  uint64_t inode = 0;
};

constexpr int kHandleLimit = 255;  // as FILES=255, the most DOS allows

// The lowest free handle for the file, as DOS gives it; TooManyOpenFiles when full.
Outcome<Handle> AddHandle(const OpenFile& file);
OpenFile* FindHandle(Handle handle);
void FreeHandle(Handle handle);
// Puts the file at the given handle, which must be free; InvalidHandle past the table.
Error PlaceHandle(Handle handle, const OpenFile& file);

// Whether the sharing modes of the handles open on the same host file refuse an open
// of it in the candidate's mode. Deny-none and compatibility mode deny nothing.
bool SharingRefuses(const OpenFile& candidate);

}  // namespace machine::dos::detail
