// A hand-over file held in memory, read as the catalog program reads the file.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>

#include "index/handover/member_record.h"

namespace test_support {

// Reads bytes from at on, moving at past what it gives; false when fewer bytes
// remain than asked for. bytes and at must outlive the source.
inline index_handover::ByteSource SourceOf(const std::string& bytes, std::size_t& at) {
  return [&bytes, &at](std::span<uint8_t> wanted) {
    if (bytes.size() - at < wanted.size()) return false;
    std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(at), wanted.size(), wanted.begin());
    at += wanted.size();
    return true;
  };
}

}  // namespace test_support
