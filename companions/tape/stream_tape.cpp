#include "companions/tape/stream_tape.h"

#include <archive.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "companions/tape/volume_label.h"
#include "companions/tape/volume_short_names.h"

namespace tape {
namespace {

constexpr std::size_t kBlock = 256 * 1024;
constexpr int kIdleSeconds = 30;
// What may follow the last archive: the padding of its last record, the rest of a
// compressed stream, the central directory of a zip. A stream that goes on past
// this (such as /dev/zero) holds no more volumes.
constexpr uint64_t kMostAfterArchive = 64 * 1024 * 1024;
// More volumes than a catalog counts: a stream that repeats archives without end.
constexpr uint32_t kMostVolumes = 65535;

using Reader = std::unique_ptr<archive, decltype(&archive_read_free)>;

// The stream's bytes as they come, no read waiting past the idle limit.
struct RawStream {
  int fd = -1;
  int idle_ms = 0;
  std::vector<uint8_t> block = std::vector<uint8_t>(kBlock);
  std::string stopped;  // why the stream was given up before its end
  uint64_t bytes = 0;   // read so far
  std::size_t last_length = 0;  // of the last read, at the start of block
};

// Whether bytes the decoder did not take are left, other than zeros: the stream
// goes on after its compressed part (a plain archive after a compressed one).
bool LeftUndecoded(const RawStream& raw, archive* decoder) {
  const auto taken = static_cast<uint64_t>(archive_filter_bytes(decoder, -1));
  if (taken >= raw.bytes) return false;
  const uint64_t left = raw.bytes - taken;
  if (left > raw.last_length) return true;
  const uint8_t* rest = raw.block.data() + (raw.last_length - left);
  return !std::all_of(rest, rest + left, [](uint8_t b) { return b == 0; });
}

la_ssize_t ReadRaw(archive* reader, void* data, const void** buffer) {
  auto& raw = *static_cast<RawStream*>(data);
  *buffer = raw.block.data();
  for (;;) {
    pollfd waiting{raw.fd, POLLIN, 0};
    const int ready = poll(&waiting, 1, raw.idle_ms);
    if (ready < 0 && errno == EINTR) continue;
    if (ready == 0) {
      const int seconds = std::max(1, raw.idle_ms / 1000);
      raw.stopped = "sent nothing for " + std::to_string(seconds) + (seconds == 1 ? " second" : " seconds") +
                    ": reading stopped";
      return 0;
    }
    const ssize_t got = ready < 0 ? -1 : read(raw.fd, raw.block.data(), raw.block.size());
    if (got < 0 && (errno == EAGAIN || errno == EINTR)) continue;
    if (got < 0) {
      archive_set_error(reader, errno, "read error: %s", std::strerror(errno));
      return -1;
    }
    raw.bytes += static_cast<uint64_t>(got);
    raw.last_length = static_cast<std::size_t>(got);
    return got;
  }
}

// The stream decompressed, kept from the start of the block before the one last
// handed to an archive reader: the reader may still use the last, and where an
// archive ends lies in one of them.
struct Decoded {
  archive* decoder = nullptr;
  std::vector<uint8_t> window;
  uint64_t window_start = 0;  // offset in the stream of window[0]
  uint64_t handed = 0;        // offset up to which bytes were handed
  uint64_t last_handed = 0;   // where the block handed last starts
  bool ended = false;
  std::string error;  // why the decompression failed, if it did

  uint64_t End() const { return window_start + window.size(); }
  const uint8_t* At(uint64_t offset) const { return window.data() + (offset - window_start); }
};

// Reads more of the stream into the window; false at its end.
bool Fill(Decoded& stream) {
  if (stream.ended) return false;
  std::vector<uint8_t> more(kBlock);
  const la_ssize_t got = archive_read_data(stream.decoder, more.data(), more.size());
  if (got <= 0) {
    if (got < 0) stream.error = archive_error_string(stream.decoder);
    stream.ended = true;
    return false;
  }
  stream.window.insert(stream.window.end(), more.begin(), more.begin() + got);
  return true;
}

// Drops what no reader can come back to.
void Forget(Decoded& stream, uint64_t before) {
  const auto drop = static_cast<std::ptrdiff_t>(std::min(before, stream.End()) - stream.window_start);
  if (drop <= 0) return;
  stream.window.erase(stream.window.begin(), stream.window.begin() + drop);
  stream.window_start += static_cast<uint64_t>(drop);
}

la_ssize_t ReadDecoded(archive*, void* data, const void** buffer) {
  auto& stream = *static_cast<Decoded*>(data);
  Forget(stream, stream.last_handed);
  if (stream.handed == stream.End() && !Fill(stream)) return 0;
  *buffer = stream.At(stream.handed);
  stream.last_handed = stream.handed;
  const auto length = static_cast<la_ssize_t>(stream.End() - stream.handed);
  stream.handed = stream.End();
  return length;
}

// Moves to offset, reading up to it.
bool Reach(Decoded& stream, uint64_t offset) {
  while (stream.End() < offset) {
    if (!Fill(stream)) return false;
  }
  return true;
}

bool AllZeros(const uint8_t* bytes, uint64_t length) {
  return std::all_of(bytes, bytes + length, [](uint8_t b) { return b == 0; });
}

// Passes over whole blocks of zeros from offset on, the padding of an archive's
// last record. False when the stream goes on past kMostAfterArchive of them.
bool SkipPadding(Decoded& stream, uint64_t& offset) {
  const uint64_t start = offset;
  while (offset - start <= kMostAfterArchive) {
    // A last piece shorter than a block ends the stream too when it is zeros.
    const bool whole = Reach(stream, offset + kTarBlock);
    const uint64_t end = std::min(offset + kTarBlock, stream.End());
    if (end <= offset || !AllZeros(stream.At(offset), end - offset)) return true;
    offset = end;
    Forget(stream, offset);
    if (!whole) return true;
  }
  return false;
}

bool StartsWith(Decoded& stream, uint64_t offset, std::string_view bytes) {
  return Reach(stream, offset + bytes.size()) && std::equal(bytes.begin(), bytes.end(), stream.At(offset));
}

// Passes over the central directory that follows a zip's last member, up to the end
// of its end record and comment. False when it does not end within kMostAfterArchive.
bool SkipZipDirectory(Decoded& stream, uint64_t& offset) {
  using namespace std::string_view_literals;
  if (!StartsWith(stream, offset, "PK\x01\x02"sv) && !StartsWith(stream, offset, "PK\x05\x06"sv) &&
      !StartsWith(stream, offset, "PK\x06\x06"sv)) {
    return true;
  }
  constexpr uint64_t kEndRecord = 22;
  for (uint64_t at = offset; at - offset <= kMostAfterArchive; ++at) {
    if (!StartsWith(stream, at, "PK\x05\x06"sv)) {
      if (!Reach(stream, at + 4)) return true;
      if (at - stream.window_start >= kBlock) Forget(stream, at);
      continue;
    }
    if (!Reach(stream, at + kEndRecord)) return true;
    const uint8_t* record = stream.At(at);
    offset = at + kEndRecord + (record[20] | record[21] << 8);
    return true;
  }
  return false;
}

// The archive that starts at offset: its listing, and where it ends.
struct StreamVolume {
  Opened outcome = Opened::kUnreadable;
  std::string reason;
  uint64_t end = 0;
  bool end_known = false;
  bool blank = false;  // zeros that read as an empty tar archive: no volume
};

StreamVolume ListArchiveAt(Decoded& stream, uint64_t offset, Volume& volume, std::string& error, bool& failed) {
  StreamVolume found;
  Forget(stream, offset);
  stream.handed = stream.last_handed = offset;
  std::optional<std::string> label;
  bool zeros = false;
  if (Reach(stream, offset + kTarBlock)) {
    label = LabelOfHeader(std::span(stream.At(offset), kTarBlock));
    zeros = AllZeros(stream.At(offset), kTarBlock);
  }
  Reader reader(NewArchiveReader(), &archive_read_free);
  const int opened = archive_read_open(reader.get(), &stream, nullptr, ReadDecoded, nullptr);
  found.outcome = OpenOutcome(reader.get(), opened, found.reason);
  if (found.outcome == Opened::kNoArchive) return found;
  if (found.outcome == Opened::kUnreadable) {
    volume.damage = found.reason;
  } else if (!ListFiles(reader.get(), volume, error)) {
    failed = true;
    return found;
  }
  // Where the archive ends in the stream: the bytes its reader took, compressed
  // where it decompressed them itself (a compressed archive after a plain one).
  found.end = offset + static_cast<uint64_t>(archive_filter_bytes(reader.get(), -1));
  // An archive that took no bytes (a format that took its end for an archive) tells
  // nothing of where the next one starts.
  found.end_known = volume.damage.empty() && found.end > offset && found.end >= stream.window_start;
  found.blank = zeros && volume.file_count == 0 && volume.damage.empty();
  volume.title = label.value_or("");
  return found;
}

// The stream decompressed as one; no decoder, with the reason in error, when not
// even its start can be read.
Reader NewDecoder(RawStream& raw, std::string& error) {
  Reader decoder(archive_read_new(), &archive_read_free);
  archive_read_support_filter_all(decoder.get());
  archive_read_support_format_raw(decoder.get());
  archive_entry* entry = nullptr;
  if (archive_read_open(decoder.get(), &raw, nullptr, ReadRaw, nullptr) != ARCHIVE_OK ||
      archive_read_next_header(decoder.get(), &entry) != ARCHIVE_OK) {
    const char* text = archive_error_string(decoder.get());
    if (text != nullptr && raw.bytes > 0) error = text;
    decoder.reset();
  }
  return decoder;
}

std::string NoArchiveAfter(uint32_t count, const std::string& reason) {
  const std::string what = count == 0 ? "holds no archive"
                                      : "goes on after volume " + std::to_string(count) + " with data that is no archive";
  return what + reason + ": the rest was skipped";
}

}  // namespace

int StreamIdleMilliseconds() {
  const char* speed = std::getenv("VAULTIX_SPEED");
  const long times = speed != nullptr ? std::strtol(speed, nullptr, 10) : 0;
  return kIdleSeconds * 1000 / static_cast<int>(std::clamp(times, 1L, 1000L));
}

bool ReadStreamVolumes(int fd, const std::string& name, VolumeChoice choice, const TapeVisitor& visit,
                       std::string& error) {
  RawStream raw;
  raw.fd = fd;
  raw.idle_ms = StreamIdleMilliseconds();
  Decoded stream;
  Reader decoder = NewDecoder(raw, stream.error);
  stream.decoder = decoder.get();
  stream.ended = decoder == nullptr;
  uint64_t offset = 0;
  uint32_t count = 0;
  std::string stop;  // why no more volumes are read, when it is not the stream's end
  bool after_archive = false;
  bool damaged = false;
  while (stop.empty()) {
    if (after_archive && (!SkipZipDirectory(stream, offset) || !SkipPadding(stream, offset))) {
      stop = "goes on with zeros past " + std::to_string(kMostAfterArchive >> 20) + " MB: the rest was not read";
      break;
    }
    if (!Reach(stream, offset + 1)) break;
    if (count == kMostVolumes) {
      stop = "holds more than " + VolumeCount(kMostVolumes) + ": the rest was not read";
      break;
    }
    Volume volume;
    bool failed = false;
    const StreamVolume found = ListArchiveAt(stream, offset, volume, error, failed);
    if (failed) return false;
    if (found.outcome == Opened::kNoArchive) {
      stop = NoArchiveAfter(count, " (" + found.reason + ")");
      break;
    }
    after_archive = true;
    if (found.end == offset && volume.file_count == 0) {
      stop = NoArchiveAfter(count, "");
      break;
    }
    if (found.blank && found.end_known) {
      offset = found.end;
      continue;
    }
    ++count;
    if (volume.title.empty()) volume.title = "Volume " + std::to_string(count);
    const bool chosen = choice.all || count == choice.number;
    if (chosen && !SettleVolume(volume)) {
      error = "cannot write the temporary file for the listing";
      return false;
    }
    if (chosen) visit.volume(volume);
    damaged = damaged || !volume.damage.empty();
    if (chosen && !volume.damage.empty()) visit.note(DamageNote(count, volume));
    if (!choice.all && count == choice.number) return true;
    if (!found.end_known) {
      if (volume.damage.empty()) stop = "cannot tell where volume " + std::to_string(count) + " ends";
      break;
    }
    offset = found.end;
  }
  if (stop.empty() && decoder != nullptr && LeftUndecoded(raw, decoder.get())) {
    stop = "goes on after its compressed part with data that was not read";
  }
  if (!raw.stopped.empty()) stop = raw.stopped;
  if (!stream.error.empty() && stop.empty() && !damaged) stop = "is damaged (" + stream.error + ")";
  if (!stop.empty() && (count > 0 || choice.all)) visit.note("the tape " + name + " " + stop);
  if (count == 0) {
    error = "the tape " + name + " holds no volumes";
  } else if (!choice.all) {
    error = NoSuchVolume(choice.number, count);
  }
  return error.empty();
}

}  // namespace tape
