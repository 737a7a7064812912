// The directories of a volume, numbered in the order they are added, each found by
// its path. It is the one part of a volume's listing held in memory whatever the
// volume's size, so it is kept small: the paths end to end in large blocks, a row
// of fixed size for each directory in a table that grows by blocks (never copied
// whole), and an index of row numbers by the paths' hashes.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string_view>
#include <vector>

namespace tape {

struct VolumeDirectory {
  std::string_view path;    // "DIR/SUB" as stored, without "./" and slashes at the ends
  uint32_t files = 0;       // regular files directly in it
  uint64_t name_bytes = 0;  // the lengths of their names, added up
};

class DirectoryTable {
 public:
  // The number of the directory at path; a new one (no files yet) when none has it.
  uint32_t Number(std::string_view path);
  uint32_t size() const { return static_cast<uint32_t>(rows_.size()); }
  VolumeDirectory& operator[](uint32_t number) { return rows_[number]; }
  const VolumeDirectory& operator[](uint32_t number) const { return rows_[number]; }
  auto begin() const { return rows_.begin(); }
  auto end() const { return rows_.end(); }

 private:
  std::string_view Keep(std::string_view path);
  void Grow();
  std::deque<VolumeDirectory> rows_;
  std::vector<std::unique_ptr<char[]>> blocks_;
  char* block_ = nullptr;  // the block being filled
  std::size_t block_left_ = 0;
  std::vector<uint32_t> slots_;  // row numbers, kFree where none
};

}  // namespace tape
