#include "machine/terminal/terminal_dump.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace machine {

void DumpDrawnFrame(const VideoMemory& video, Display display, bool finished) {
  const char* path = std::getenv("VAULTIX_VIDEO_DUMP");
  if (path == nullptr || *path == '\0') return;
  std::string bytes;
  bytes.reserve(video.cells.size() * 2 + 5);
  for (const Cell& cell : video.cells) {
    bytes += static_cast<char>(cell.character);
    bytes += static_cast<char>(cell.attribute);
  }
  bytes += static_cast<char>(video.cursor_row);
  bytes += static_cast<char>(video.cursor_column);
  bytes += static_cast<char>(video.cursor_shape);
  bytes += static_cast<char>(display);
  bytes += static_cast<char>(finished ? 1 : 0);
  const std::string aside = std::string(path) + ".new";
  if (FILE* file = std::fopen(aside.c_str(), "wb")) {
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    if (std::fclose(file) == 0 && written) std::rename(aside.c_str(), path);
  }
}

}  // namespace machine
