#include "catalog/listing_file.h"

#include <algorithm>
#include <cstring>

#include "catalog/record_file.h"

namespace catalog {
namespace dos = machine::dos;
namespace {

constexpr std::size_t kBufferSize = 16384;
constexpr uint8_t kCarriageReturn = 13;
constexpr uint8_t kLineFeed = 10;

}  // namespace

ListingFile::~ListingFile() {
  if (handle_ >= 0) dos::IgnoreError(dos::Close(handle_));
}

dos::Error ListingFile::Open(std::string_view path) {
  if (handle_ >= 0) Close();
  const dos::Outcome<dos::Handle> opened = dos::Open(path, ShareMode());
  if (!opened.ok()) return opened.error;
  handle_ = opened.value;
  buffer_.clear();
  next_ = 0;
  return dos::Error::None;
}

bool ListingFile::Fill() {
  if (next_ < buffer_.size()) return true;
  if (handle_ < 0) FileFailure(dos::Error::FileNotOpen);
  buffer_.resize(kBufferSize);
  const dos::Outcome<uint32_t> got = dos::Read(handle_, buffer_);
  if (!got.ok()) FileFailure(got.error);
  buffer_.resize(got.value);
  next_ = 0;
  return !buffer_.empty();
}

bool ListingFile::AtEnd() { return !Fill(); }

std::optional<uint8_t> ListingFile::PeekByte() {
  if (!Fill()) return std::nullopt;
  return buffer_[next_];
}

std::optional<uint8_t> ListingFile::ReadByte() {
  if (!Fill()) return std::nullopt;
  return buffer_[next_++];
}

bool ListingFile::ReadUntil(uint8_t stop, std::string& text, std::size_t room) {
  while (Fill()) {
    const uint8_t* begin = buffer_.data() + next_;
    const std::size_t available = buffer_.size() - next_;
    const auto* found = static_cast<const uint8_t*>(std::memchr(begin, stop, available));
    const std::size_t length = found != nullptr ? static_cast<std::size_t>(found - begin) : available;
    if (text.size() < room) text.append(reinterpret_cast<const char*>(begin), std::min(length, room - text.size()));
    next_ += length;
    if (found != nullptr) {
      ++next_;
      return true;
    }
  }
  return false;
}

void ListingFile::Close() {
  if (handle_ < 0) FileFailure(dos::Error::FileNotOpen);
  const dos::Error closed = dos::Close(handle_);
  handle_ = -1;
  if (closed != dos::Error::None) FileFailure(closed);
}

std::optional<std::string> ReadListingLine(ListingFile& file) {
  std::string line;
  if (!file.ReadUntil(kCarriageReturn, line, kListingLineRoom)) return std::nullopt;
  if (file.PeekByte() == kLineFeed) file.ReadByte();
  return line;
}

}  // namespace catalog
