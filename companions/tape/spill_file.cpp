#include "companions/tape/spill_file.h"

#include <unistd.h>

#include <cstring>

namespace tape {
namespace {

constexpr std::size_t kReadBlock = 64 * 1024;
constexpr std::size_t kRegionBuffer = 4096;

bool WriteAt(int fd, uint64_t place, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t put = pwrite(fd, bytes.data(), bytes.size(), static_cast<off_t>(place));
    if (put <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(put));
    place += static_cast<uint64_t>(put);
  }
  return true;
}

}  // namespace

BlockReader::BlockReader(std::FILE* file, off_t start) : file_(file), next_(start), block_(kReadBlock) {}

bool BlockReader::Refill() {
  const ssize_t got = pread(fileno(file_), block_.data(), block_.size(), next_);
  if (got <= 0) return false;
  next_ += got;
  at_ = 0;
  held_ = static_cast<std::size_t>(got);
  return true;
}

bool BlockReader::Read(void* bytes, std::size_t size) {
  auto* out = static_cast<uint8_t*>(bytes);
  while (size > 0) {
    if (at_ == held_ && !Refill()) return false;
    const std::size_t take = std::min(size, held_ - at_);
    std::memcpy(out, block_.data() + at_, take);
    at_ += take;
    out += take;
    size -= take;
  }
  return true;
}

RegionWriter::RegionWriter(std::FILE* file, std::vector<uint64_t> starts)
    : file_(file), next_(std::move(starts)), buffers_(next_.size()) {}

void RegionWriter::Flush(std::size_t region) {
  std::string& buffer = buffers_[region];
  if (!WriteAt(fileno(file_), next_[region], buffer)) failed_ = true;
  next_[region] += buffer.size();
  buffer.clear();
}

void RegionWriter::Append(std::size_t region, std::string_view bytes) {
  std::string& buffer = buffers_[region];
  if (buffer.capacity() < kRegionBuffer) buffer.reserve(kRegionBuffer);
  if (buffer.size() + bytes.size() > kRegionBuffer) Flush(region);
  buffer += bytes;
}

bool RegionWriter::Finish() {
  for (std::size_t k = 0; k < buffers_.size(); ++k) {
    Flush(k);
    std::string().swap(buffers_[k]);
  }
  return !failed_;
}

bool ReadAt(std::FILE* file, uint64_t place, std::size_t size, std::string& bytes) {
  bytes.resize(size);
  std::size_t done = 0;
  while (done < size) {
    const ssize_t got = pread(fileno(file), bytes.data() + done, size - done, static_cast<off_t>(place + done));
    if (got <= 0) return false;
    done += static_cast<std::size_t>(got);
  }
  return true;
}

void PutNumber(uint8_t* place, uint64_t value, std::size_t bytes) {
  for (std::size_t i = 0; i < bytes; ++i) place[i] = static_cast<uint8_t>(value >> (8 * i));
}

uint64_t NumberAt(const uint8_t* place, std::size_t bytes) {
  uint64_t value = 0;
  for (std::size_t i = 0; i < bytes; ++i) value |= static_cast<uint64_t>(place[i]) << (8 * i);
  return value;
}

}  // namespace tape
