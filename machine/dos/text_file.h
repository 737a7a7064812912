// A buffered text file over DOS handles, as the run-time library's Text type:
// lines end in CR LF (a lone LF or CR also ends a line when reading), reading a line
// takes at most a maximum number of characters and skips the rest of the line,
// writing ends lines with CR LF and adds no end-of-file character. A Ctrl-Z ends the
// text when reading, as for the run-time library.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "machine/dos/error.h"
#include "machine/dos/files.h"

namespace machine::dos {

class TextFile {
 public:
  TextFile() = default;
  TextFile(const TextFile&) = delete;
  TextFile& operator=(const TextFile&) = delete;
  TextFile(TextFile&& other) noexcept;
  TextFile& operator=(TextFile&& other) noexcept;
  ~TextFile();  // closes the file, flushing what was written

  Error OpenForReading(std::string_view path);
  Error Create(std::string_view path);          // create or truncate, for writing
  Error OpenForAppending(std::string_view path);
  bool IsOpen() const { return handle_ >= 0; }

  // Reading. Eof is true when no character is left.
  bool Eof();
  Error ReadLine(std::string& line, std::size_t max_length = 255);
  Error SkipLine();

  // Writing.
  Error Write(std::string_view text);
  Error WriteLine(std::string_view text);

  // The offset of the next unread character, and repositioning that keeps the read
  // buffer when the target lies inside it. FileNotOpenForInput when not reading.
  Outcome<uint32_t> Position() const;
  Error SeekTo(uint32_t offset);
  // How many operating-system reads and seeks were made (for tests of buffer reuse).
  uint32_t HostSeeks() const { return host_seeks_; }

  Error Close();

 private:
  Error Fill();
  Error Flush();

  Handle handle_ = -1;
  bool reading_ = false;
  std::vector<uint8_t> buffer_;
  std::size_t buffer_pos_ = 0;
  std::size_t buffer_end_ = 0;
  uint32_t buffer_start_ = 0;  // file offset of buffer_[0]
  uint32_t host_seeks_ = 0;
};

}  // namespace machine::dos
