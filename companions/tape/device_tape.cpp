// A tape device read as the drive gives it: each read returns one block, a read of
// 0 bytes is a filemark, and two filemarks in a row (or an error there) end the
// recorded part of the tape. Each tape file is handed to the archive reader as one
// stream; its first bytes are kept for the volume label. A stream that cannot space
// forward (a pipe, a character device that is no tape drive) is read to each
// archive's end, and must end soon after it.
#include <archive.h>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/mtio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

#include "companions/tape/tape.h"
#include "companions/tape/volume_label.h"

namespace tape {
namespace {

// Large enough for a variable-size block, a multiple of every fixed block size.
constexpr std::size_t kDeviceBlock = 256 * 1024;
// Enough compressed bytes to hold a whole first compression block.
constexpr std::size_t kLabelBytes = 4 * 1024 * 1024;
// The first bytes are looked at for the label from this many on: more than any
// compression's signature needs, so that they are told apart as from the whole file.
constexpr std::size_t kLabelSearchBytes = kDeviceBlock;
// What may follow an archive's end in its tape file: the padding of its last record,
// the rest of a compressed stream, the central directory of a zip. A stream that
// goes on past this (such as /dev/zero, which reads as one empty tar archive after
// another) holds no tape.
constexpr std::size_t kMostAfterArchive = 64 * 1024 * 1024;

struct TapeStream {
  int fd = -1;
  std::vector<uint8_t> block = std::vector<uint8_t>(kDeviceBlock);
  std::size_t block_length = 0;
  bool block_pending = false;  // the block read to see that a volume starts
  bool at_filemark = false;
  int read_errno = 0;
  std::vector<uint8_t> first_bytes;  // kept until they decide the label
  LabelSearch label;
};

// Keeps the first bytes of the volume until they tell its label.
void KeepFirstBytes(TapeStream& stream) {
  if (stream.label.decided) return;
  const std::size_t room = kLabelBytes - std::min(kLabelBytes, stream.first_bytes.size());
  const std::size_t keep = std::min(room, stream.block_length);
  stream.first_bytes.insert(stream.first_bytes.end(), stream.block.begin(),
                            stream.block.begin() + static_cast<std::ptrdiff_t>(keep));
  if (keep == 0 || stream.first_bytes.size() < kLabelSearchBytes) return;
  stream.label = SearchLabel(stream.first_bytes);
  if (stream.label.decided) std::vector<uint8_t>().swap(stream.first_bytes);
}

struct Device {
  int fd;
  explicit Device(int descriptor) : fd(descriptor) {}
  Device(const Device&) = delete;
  Device& operator=(const Device&) = delete;
  ~Device() { close(fd); }
};

la_ssize_t ReadBlock(archive* reader, void* data, const void** buffer) {
  auto& stream = *static_cast<TapeStream*>(data);
  *buffer = stream.block.data();
  if (stream.block_pending) {
    stream.block_pending = false;
  } else if (stream.at_filemark) {
    return 0;
  } else {
    const ssize_t got = read(stream.fd, stream.block.data(), stream.block.size());
    if (got < 0) {
      archive_set_error(reader, errno, "tape read error: %s", std::strerror(errno));
      return -1;
    }
    stream.block_length = static_cast<std::size_t>(got);
    stream.at_filemark = got == 0;
  }
  KeepFirstBytes(stream);
  return static_cast<la_ssize_t>(stream.block_length);
}

// Reads the first block of the next tape file. False at the end of the recorded
// tape; error is set when the very first read fails.
bool StartVolume(TapeStream& stream, bool first, std::string& error) {
  stream.at_filemark = false;
  stream.first_bytes.clear();
  stream.label = {};
  const ssize_t got = read(stream.fd, stream.block.data(), stream.block.size());
  if (got < 0 && first) error = std::string("cannot read the tape: ") + std::strerror(errno);
  if (got <= 0) return false;
  stream.block_length = static_cast<std::size_t>(got);
  stream.block_pending = true;
  return true;
}

// Moves past the filemark that ends the current tape file, as a tape drive does.
// False, with the stream as it was, where the device cannot.
bool SpaceForward(TapeStream& stream) {
  if (!stream.at_filemark) {
    mtop forward{MTFSF, 1};
    if (ioctl(stream.fd, MTIOCTOP, &forward) != 0) return false;
    stream.at_filemark = true;
  }
  stream.block_pending = false;
  return true;
}

// Moves past the end of the current tape file once its archive has been read. False
// when a stream that cannot space forward has not ended within kMostAfterArchive.
bool SkipAfterArchive(TapeStream& stream) {
  if (SpaceForward(stream)) return true;
  stream.block_pending = false;
  for (std::size_t skipped = 0; skipped <= kMostAfterArchive;) {
    const ssize_t got = read(stream.fd, stream.block.data(), stream.block.size());
    if (got <= 0) {
      stream.at_filemark = true;
      return true;
    }
    skipped += static_cast<std::size_t>(got);
  }
  return false;
}

bool ReadArchive(TapeStream& stream, Volume& volume, std::string& error) {
  std::unique_ptr<archive, decltype(&archive_read_free)> reader(NewArchiveReader(), &archive_read_free);
  const int opened = archive_read_open(reader.get(), &stream, nullptr, ReadBlock, nullptr);
  return ListOpenedArchive(reader.get(), opened, volume, error);
}

bool ListVolume(TapeStream& stream, uint32_t number, Volume& volume, std::string& error) {
  const std::string title = "Volume " + std::to_string(number);
  if (!ReadArchive(stream, volume, error)) {
    error = title + ": " + error;
    return false;
  }
  if (!stream.label.decided) stream.label = SearchLabel(stream.first_bytes);
  volume.title = stream.label.label.value_or(title);
  return true;
}

}  // namespace

bool ReadDeviceVolumes(const std::string& device, VolumeChoice choice, const VolumeVisitor& visit,
                       std::string& error) {
  const int fd = open(device.c_str(), O_RDONLY);
  if (fd < 0) {
    error = "cannot open the tape " + device + ": " + std::strerror(errno);
    return false;
  }
  const Device guard(fd);
  mtop rewind{MTREW, 1};
  ioctl(fd, MTIOCTOP, &rewind);  // fails harmlessly on a pipe
  TapeStream stream;
  stream.fd = fd;
  for (uint32_t number = 1;; ++number) {
    if (!StartVolume(stream, number == 1, error)) {
      if (!error.empty()) return false;
      const uint32_t count = number - 1;
      if (count == 0) {
        error = "the tape " + device + " holds no volumes";
      } else if (!choice.all) {
        error = "no volume " + std::to_string(choice.number) + ": the tape holds " + std::to_string(count) +
                (count == 1 ? " volume" : " volumes");
      }
      return error.empty();
    }
    const bool chosen = choice.all || number == choice.number;
    // A volume passed over on a stream is read too: only its archive tells where
    // the tape file may end.
    if (chosen || !SpaceForward(stream)) {
      Volume volume;
      if (!ListVolume(stream, number, volume, error)) return false;
      if (!SkipAfterArchive(stream)) {
        error = "Volume " + std::to_string(number) + ": unreadable tape: " + device +
                " goes on past the end of the archive";
        return false;
      }
      if (chosen) visit(volume);
    }
    if (!choice.all && number == choice.number) return true;
  }
}

}  // namespace tape
