// A listing file read as a file of bytes, and its lines: the bytes up to a carriage
// return, the line feed after it dropped.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "machine/dos/error.h"
#include "machine/dos/files.h"

namespace catalog {

constexpr std::size_t kListingLineRoom = 255;

class ListingFile {
 public:
  ListingFile() = default;
  ListingFile(const ListingFile&) = delete;
  ListingFile& operator=(const ListingFile&) = delete;
  ~ListingFile();

  machine::dos::Error Open(std::string_view path);  // in the share mode
  bool AtEnd();
  std::optional<uint8_t> ReadByte();  // nothing at the end
  std::optional<uint8_t> PeekByte();
  // Appends the bytes before the next `stop` to text, as long as text is shorter
  // than room (the rest passed over), and takes the stop byte too; false when the
  // file ends before a stop byte.
  bool ReadUntil(uint8_t stop, std::string& text, std::size_t room);
  void Close();

 private:
  bool Fill();

  machine::dos::Handle handle_ = -1;
  std::vector<uint8_t> buffer_;
  std::size_t next_ = 0;
};

// The next line, without its carriage return; a line feed right after the carriage
// return is dropped. Bytes after the last carriage return make no line. A line
// longer than 255 characters keeps its first 255, the rest up to its carriage
// return is skipped.
std::optional<std::string> ReadListingLine(ListingFile& file);

}  // namespace catalog
