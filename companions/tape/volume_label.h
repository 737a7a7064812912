// The GNU tar volume label: a header of type 'V' as the first block of a volume.
// The archive reader passes over it, so it is read from the raw (decompressed)
// first block.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace tape {

constexpr std::size_t kTarBlock = 512;

// The label of a first header block: a tar header with a good checksum and type 'V'.
std::optional<std::string> LabelOfHeader(std::span<const uint8_t> block);

// The label of the archive in a host file (compressed or not).
std::optional<std::string> LabelOfArchiveFile(const std::string& host_path);
// The same for a damaged gzip file, from what it inflates to (inflated_gzip.h): a
// file cut short of 64 KB unpacked gives the gzip filter's reader nothing.
std::optional<std::string> LabelOfInflatedGzip(const std::string& host_path);

// What the first bytes of an archive (compressed or not) tell of its label: whether
// they hold its whole first header block (decompressed), and the label if that block
// is one. More bytes of the same archive never change a decided answer.
struct LabelSearch {
  bool decided = false;
  std::optional<std::string> label;
};
LabelSearch SearchLabel(std::span<const uint8_t> first_bytes);

}  // namespace tape
