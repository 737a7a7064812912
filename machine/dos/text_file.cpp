#include "machine/dos/text_file.h"

#include <utility>

namespace machine::dos {
namespace {

constexpr std::size_t kBufferSize = 4096;
constexpr uint8_t kCr = '\r';
constexpr uint8_t kLf = '\n';
// The run-time library takes Ctrl-Z as the end of a text file when reading.
constexpr uint8_t kEndOfFile = 0x1A;

}  // namespace

TextFile::TextFile(TextFile&& other) noexcept { *this = std::move(other); }

TextFile& TextFile::operator=(TextFile&& other) noexcept {
  if (this != &other) {
    IgnoreError(Close());
    handle_ = std::exchange(other.handle_, -1);
    reading_ = std::exchange(other.reading_, false);
    buffer_ = std::move(other.buffer_);
    buffer_pos_ = std::exchange(other.buffer_pos_, 0);
    buffer_end_ = std::exchange(other.buffer_end_, 0);
    buffer_start_ = std::exchange(other.buffer_start_, 0);
    host_seeks_ = std::exchange(other.host_seeks_, 0);
  }
  return *this;
}

TextFile::~TextFile() { IgnoreError(Close()); }

Error TextFile::OpenForReading(std::string_view path) {
  IgnoreError(Close());
  Outcome<Handle> handle = Open(path, OpenMode(kRead, kCompatibility));
  if (!handle.ok()) return handle.error;
  handle_ = handle.value;
  reading_ = true;
  buffer_.assign(kBufferSize, 0);
  return Error::None;
}

Error TextFile::Create(std::string_view path) {
  IgnoreError(Close());
  Outcome<Handle> handle = dos::Create(path);
  if (!handle.ok()) return handle.error;
  handle_ = handle.value;
  buffer_.clear();
  buffer_.reserve(kBufferSize);
  return Error::None;
}

Error TextFile::OpenForAppending(std::string_view path) {
  IgnoreError(Close());
  Outcome<Handle> handle = Open(path, OpenMode(kWrite, kCompatibility));
  if (!handle.ok()) return handle.error;
  handle_ = handle.value;
  Outcome<uint32_t> end = Seek(handle_, 0, Origin::kEnd);
  ++host_seeks_;
  if (!end.ok()) {
    IgnoreError(Close());
    return end.error;
  }
  buffer_.clear();
  buffer_.reserve(kBufferSize);
  return Error::None;
}

Error TextFile::Fill() {
  const std::size_t consumed = buffer_end_;
  buffer_start_ += static_cast<uint32_t>(consumed);
  buffer_pos_ = 0;
  buffer_end_ = 0;
  Outcome<uint32_t> got = Read(handle_, buffer_);
  ++host_seeks_;
  if (!got.ok()) return got.error;
  if (got.value == 0) {
    // At the end the last bytes stay in the buffer: a seek back into them (the
    // viewer's return to the first line of a short list) needs no read.
    buffer_start_ -= static_cast<uint32_t>(consumed);
    buffer_pos_ = buffer_end_ = consumed;
    return Error::None;
  }
  buffer_end_ = got.value;
  return Error::None;
}

bool TextFile::Eof() {
  if (!IsOpen() || !reading_) return true;
  if (buffer_pos_ == buffer_end_ && (Fill() != Error::None || buffer_pos_ == buffer_end_)) return true;
  return buffer_[buffer_pos_] == kEndOfFile;
}

Error TextFile::ReadLine(std::string& line, std::size_t max_length) {
  line.clear();
  if (!IsOpen()) return Error::FileNotOpen;
  if (!reading_) return Error::FileNotOpenForInput;
  while (!Eof()) {
    uint8_t c = buffer_[buffer_pos_++];
    if (c == kLf) return Error::None;
    if (c == kCr) {
      if (!Eof() && buffer_[buffer_pos_] == kLf) ++buffer_pos_;
      return Error::None;
    }
    if (line.size() < max_length) line += static_cast<char>(c);
  }
  return Error::None;
}

Error TextFile::SkipLine() {
  std::string ignored;
  return ReadLine(ignored, 0);
}

Error TextFile::Write(std::string_view text) {
  if (!IsOpen()) return Error::FileNotOpen;
  if (reading_) return Error::FileNotOpenForOutput;
  buffer_.insert(buffer_.end(), text.begin(), text.end());
  return buffer_.size() >= kBufferSize ? Flush() : Error::None;
}

Error TextFile::WriteLine(std::string_view text) {
  Error error = Write(text);
  return error != Error::None ? error : Write("\r\n");
}

Error TextFile::Flush() {
  if (reading_ || buffer_.empty()) return Error::None;
  Outcome<uint32_t> written = dos::Write(handle_, buffer_);
  if (!written.ok()) return written.error;
  if (written.value < buffer_.size()) return Error::DiskWriteError;
  buffer_.clear();
  return Error::None;
}

Outcome<uint32_t> TextFile::Position() const {
  if (!IsOpen() || !reading_) return Error::FileNotOpenForInput;
  return static_cast<uint32_t>(buffer_start_ + buffer_pos_);
}

Error TextFile::SeekTo(uint32_t offset) {
  if (!IsOpen() || !reading_) return Error::FileNotOpenForInput;
  if (offset >= buffer_start_ && offset - buffer_start_ <= buffer_end_) {
    buffer_pos_ = offset - buffer_start_;
    return Error::None;
  }
  Outcome<uint32_t> position = Seek(handle_, offset, Origin::kStart);
  ++host_seeks_;
  if (!position.ok()) return position.error;
  buffer_start_ = offset;
  buffer_pos_ = 0;
  buffer_end_ = 0;
  return Error::None;
}

Error TextFile::Close() {
  if (!IsOpen()) return Error::None;
  Error flushed = Flush();
  Error closed = dos::Close(handle_);
  handle_ = -1;
  reading_ = false;
  buffer_.clear();
  buffer_pos_ = buffer_end_ = 0;
  buffer_start_ = 0;
  return flushed != Error::None ? flushed : closed;
}

}  // namespace machine::dos
