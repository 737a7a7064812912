#include "machine/dos/handle_table.h"

#include <array>
#include <optional>

namespace machine::dos::detail {
namespace {

// Handles 0 to 2 are the standard input, output and error of the process; 3 and 4
// (auxiliary and printer) stay reserved as DOS keeps them.
constexpr Handle kFirstFreeHandle = 5;

std::array<std::optional<OpenFile>, kHandleLimit>& Handles() {
  static std::array<std::optional<OpenFile>, kHandleLimit> handles = [] {
    std::array<std::optional<OpenFile>, kHandleLimit> table;
    for (int fd = 0; fd <= 2; ++fd) {
      OpenFile standard;
      standard.fd = fd;
      standard.mode = fd == 0 ? kRead : kWrite;
      standard.owns_fd = false;
      table[static_cast<std::size_t>(fd)] = standard;
    }
    return table;
  }();
  return handles;
}

Access AccessOf(uint8_t mode) { return static_cast<Access>(mode & 0x07); }
Sharing SharingOf(uint8_t mode) { return static_cast<Sharing>(mode >> 4); }

bool Denies(Sharing sharing, Access access) {
  switch (sharing) {
    case kDenyAll: return true;
    case kDenyWrite: return access != kRead;
    case kDenyRead: return access != kWrite;
    case kCompatibility:
    case kDenyNone: return false;
  }
  return false;
}

}  // namespace

bool SharingRefuses(const OpenFile& candidate) {
  for (const auto& slot : Handles()) {
    if (!slot || slot->device != Device::kNone || slot->device_id != candidate.device_id ||
        slot->inode != candidate.inode) {
      continue;
    }
    if (Denies(SharingOf(slot->mode), AccessOf(candidate.mode)) ||
        Denies(SharingOf(candidate.mode), AccessOf(slot->mode))) {
      return true;
    }
  }
  return false;
}

Outcome<Handle> AddHandle(const OpenFile& file) {
  auto& handles = Handles();
  for (Handle handle = 0; handle < kHandleLimit; ++handle) {
    if (handle >= 3 && handle < kFirstFreeHandle) continue;
    auto& slot = handles[static_cast<std::size_t>(handle)];
    if (!slot) {
      slot = file;
      return handle;
    }
  }
  return Error::TooManyOpenFiles;
}

OpenFile* FindHandle(Handle handle) {
  if (handle < 0 || handle >= kHandleLimit) return nullptr;
  auto& slot = Handles()[static_cast<std::size_t>(handle)];
  return slot ? &*slot : nullptr;
}

Error PlaceHandle(Handle handle, const OpenFile& file) {
  if (handle < 0 || handle >= kHandleLimit) return Error::InvalidHandle;
  Handles()[static_cast<std::size_t>(handle)] = file;
  return Error::None;
}

void FreeHandle(Handle handle) {
  if (handle >= 0 && handle < kHandleLimit) Handles()[static_cast<std::size_t>(handle)].reset();
}

}  // namespace machine::dos::detail
