// A tape drive read as the drive gives it: each read returns one block, a read of
// 0 bytes is a filemark, and two filemarks in a row (or an error there) end the
// recorded part of the tape. Each tape file is handed to the archive reader as one
// stream; its first bytes are kept for the volume label. Anything that is no tape
// drive (a pipe, a fifo, another character device) is read as a stream instead.
#include <archive.h>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/mtio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

#include "companions/tape/stream_memo.h"
#include "companions/tape/stream_tape.h"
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

// Moves past the filemark that ends the current tape file.
bool SpaceForward(TapeStream& stream) {
  if (!stream.at_filemark) {
    mtop forward{MTFSF, 1};
    if (ioctl(stream.fd, MTIOCTOP, &forward) != 0) return false;
    stream.at_filemark = true;
  }
  stream.block_pending = false;
  return true;
}

// A tape file that opens as no archive, or not at all, is a volume damaged at its
// start: the tape's volumes keep their numbers.
bool ListVolume(TapeStream& stream, uint32_t number, Volume& volume, std::string& error) {
  {
    std::unique_ptr<archive, decltype(&archive_read_free)> reader(NewArchiveReader(), &archive_read_free);
    const int opened = archive_read_open(reader.get(), &stream, nullptr, ReadBlock, nullptr);
    std::string reason;
    if (OpenOutcome(reader.get(), opened, reason) != Opened::kArchive) {
      volume.damage = reason;
    } else if (!ListFiles(reader.get(), volume, error)) {
      return false;
    }
  }
  if (!stream.label.decided) stream.label = SearchLabel(stream.first_bytes);
  volume.title = stream.label.label.value_or("Volume " + std::to_string(number));
  return true;
}

bool IsTapeDrive(int fd) {
  mtget status{};
  return ioctl(fd, MTIOCGET, &status) == 0;
}

bool ReadDriveVolumes(int fd, const std::string& device, VolumeChoice choice, const TapeVisitor& visit,
                      std::string& error) {
  mtop rewind{MTREW, 1};
  ioctl(fd, MTIOCTOP, &rewind);
  TapeStream stream;
  stream.fd = fd;
  for (uint32_t number = 1;; ++number) {
    if (!StartVolume(stream, number == 1, error)) {
      if (!error.empty()) return false;
      const uint32_t count = number - 1;
      if (count == 0) {
        error = "the tape " + device + " holds no volumes";
      } else if (!choice.all) {
        error = NoSuchVolume(choice.number, count);
      }
      return error.empty();
    }
    const bool chosen = choice.all || number == choice.number;
    if (chosen) {
      Volume volume;
      if (!ListVolume(stream, number, volume, error)) return false;
      visit.volume(volume);
      if (!volume.damage.empty()) visit.note(DamageNote(number, volume));
      if (!choice.all) return true;
    }
    if (!SpaceForward(stream)) {
      error = "cannot space the tape " + device + " forward past volume " + std::to_string(number) + ": " +
              std::strerror(errno);
      return false;
    }
  }
}

}  // namespace

// A fifo is opened without waiting for its writer: the stream's reads wait, each no
// longer than its idle limit. In a logging pass a stream's volumes come from the
// memo its whole-tape search left, and the stream is not even opened: opening a
// fifo would let a writer start on a reader that reads nothing.
bool ReadDeviceVolumes(const std::string& device, VolumeChoice choice, const TapeVisitor& visit,
                       std::string& error) {
  const bool from_memo = choice.remember && !choice.all;
  if (from_memo && RecallStreamVolume(device, choice.number, visit, error)) return true;
  if (!error.empty()) return false;
  const int fd = open(device.c_str(), O_RDONLY | O_NONBLOCK);
  if (fd < 0) {
    error = "cannot open the tape " + device + ": " + std::strerror(errno);
    return false;
  }
  const Device guard(fd);
  if (!IsTapeDrive(fd)) {
    if (choice.remember && choice.all) return ReadAndRememberStream(fd, device, visit, error);
    if (from_memo && !StreamSendsAtOnce(fd, device, error)) return false;
    return ReadStreamVolumes(fd, device, choice, visit, error);
  }
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return ReadDriveVolumes(fd, device, choice, visit, error);
}

}  // namespace tape
