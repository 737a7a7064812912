// Reading an open file whole, mapped from the host file's pages where it can be.
#include <fcntl.h>

#include <utility>

#include "machine/dos/files.h"
#include "machine/dos/handle_table.h"
#include "machine/dos/host_fs.h"

namespace machine::dos {

WholeFile::WholeFile(WholeFile&& other) noexcept
    : mapped_(std::exchange(other.mapped_, nullptr)),
      size_(std::exchange(other.size_, 0)),
      copy_(std::move(other.copy_)) {}

WholeFile& WholeFile::operator=(WholeFile&& other) noexcept {
  if (this != &other) {
    if (mapped_) host::Unmap(mapped_, size_);
    mapped_ = std::exchange(other.mapped_, nullptr);
    size_ = std::exchange(other.size_, 0);
    copy_ = std::move(other.copy_);
  }
  return *this;
}

WholeFile::~WholeFile() {
  if (mapped_) host::Unmap(mapped_, size_);
}

Outcome<WholeFile> ReadWhole(Handle handle, uint32_t size) {
  const detail::OpenFile* file = detail::FindHandle(handle);
  if (file == nullptr) return Error::InvalidHandle;
  if ((file->mode & 0x07) == kWrite) return Error::AccessDenied;
  WholeFile whole;
  if (file->device == Device::kNone && file->regular && size > 0) {
    const Outcome<host::DescriptorInfo> info = host::InspectDescriptor(file->fd);
    if (!info.ok() || info.value.size < size) return Error::DiskReadError;
    if (const Outcome<const uint8_t*> mapped = host::MapDescriptor(file->fd, size); mapped.ok()) {
      if (!host::SeekDescriptor(file->fd, size, SEEK_SET).ok()) {
        host::Unmap(mapped.value, size);
        return Error::DiskReadError;
      }
      whole.mapped_ = mapped.value;
      whole.size_ = size;
      return whole;
    }
  }
  if (const Outcome<uint32_t> start = Seek(handle, 0, Origin::kStart); !start.ok()) return start.error;
  whole.copy_.resize(size);
  const Outcome<uint32_t> got = Read(handle, whole.copy_);
  if (!got.ok()) return got.error;
  if (got.value != size) return Error::DiskReadError;
  return whole;
}

}  // namespace machine::dos
