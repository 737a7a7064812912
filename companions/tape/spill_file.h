// Temporary files read and written in large blocks: a volume's records go through
// them several times, a few bytes at a time.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace tape {

// Reads a file from a place on, sequentially, through a block of its own.
class BlockReader {
 public:
  BlockReader(std::FILE* file, off_t start);
  // The next size bytes; false when the file ends first or cannot be read.
  bool Read(void* bytes, std::size_t size);

 private:
  bool Refill();
  std::FILE* file_;
  off_t next_;  // where the block after the held one starts
  std::vector<uint8_t> block_;
  std::size_t at_ = 0;
  std::size_t held_ = 0;
};

// A file cut into regions of known sizes, each filled front to back from a small
// buffer of its own: bytes dealt out to many regions in one pass are written in
// large pieces.
class RegionWriter {
 public:
  // Region k starts at starts[k]; the file is made when it is absent.
  RegionWriter(std::FILE* file, std::vector<uint64_t> starts);
  void Append(std::size_t region, std::string_view bytes);
  // Writes what the buffers hold; false when any write failed.
  bool Finish();

 private:
  void Flush(std::size_t region);
  std::FILE* file_;
  std::vector<uint64_t> next_;  // where each region's buffered bytes go
  std::vector<std::string> buffers_;
  bool failed_ = false;
};

// Reads size bytes at place into bytes (resized).
bool ReadAt(std::FILE* file, uint64_t place, std::size_t size, std::string& bytes);

void PutNumber(uint8_t* place, uint64_t value, std::size_t bytes);
uint64_t NumberAt(const uint8_t* place, std::size_t bytes);

}  // namespace tape
