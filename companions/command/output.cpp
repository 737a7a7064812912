#include "companions/command/output.h"

#include <unistd.h>

#include <cerrno>

namespace command {

void WriteBytes(int fd, std::span<const uint8_t> bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;  // a console or file that takes nothing more: output is dropped
    done += static_cast<std::size_t>(n);
  }
}

void WriteBytes(int fd, std::string_view bytes) {
  WriteBytes(fd, {reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()});
}

std::string PrintableText(std::string_view text) {
  std::string printable(text);
  for (char& c : printable) {
    const auto code = static_cast<uint8_t>(c);
    if ((code < 0x20 && c != '\r' && c != '\n' && c != '\t') || code == 0x7F) c = '?';
  }
  return printable;
}

void WriteText(int fd, std::string_view text) { WriteBytes(fd, PrintableText(text)); }

void WriteLine(int fd, std::string_view text) {
  WriteText(fd, text);
  WriteText(fd, "\r\n");
}

}  // namespace command
