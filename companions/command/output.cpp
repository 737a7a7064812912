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

void WriteText(int fd, std::string_view text) {
  WriteBytes(fd, {reinterpret_cast<const uint8_t*>(text.data()), text.size()});
}

void WriteLine(int fd, std::string_view text) {
  WriteText(fd, text);
  WriteText(fd, "\r\n");
}

}  // namespace command
