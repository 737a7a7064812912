#include "machine/console/screen_text.h"

#include <dlfcn.h>

#include <cstdint>
#include <cstdio>

#include "machine/console/cp437.h"

namespace machine {
namespace {

bool IsBlank(uint8_t character) { return character == ' ' || character == 0 || character == 0xFF; }

const Cell& CellAt(const VideoMemory& video, int column, int row) {
  return video.cells[static_cast<std::size_t>((row - 1) * kScreenColumns + column - 1)];
}

int TextLength(const VideoMemory& video, int row) {
  int length = kScreenColumns;
  while (length > 0 && IsBlank(CellAt(video, length, row).character)) --length;
  return length;
}

}  // namespace

std::string ScreenAsText(const VideoMemory& video, const std::array<std::string, 256>* text_glyphs) {
  int last_row = video.cursor_row;
  for (int row = kScreenRows; row > last_row; --row) {
    if (TextLength(video, row) > 0) {
      last_row = row;
      break;
    }
  }
  std::string text;
  for (int row = 1; row <= last_row; ++row) {
    const int length = TextLength(video, row);
    for (int column = 1; column <= length; ++column) {
      const uint8_t byte = CellAt(video, column, row).character;
      text += text_glyphs != nullptr ? std::string_view((*text_glyphs)[byte]) : Cp437Glyph(byte);
    }
    text += '\n';
  }
  return text;
}

std::string RuntimeErrorLine(int number, const void* code_address) {
  auto position = reinterpret_cast<uintptr_t>(code_address);
  Dl_info info{};
  if (dladdr(code_address, &info) != 0 && info.dli_fbase != nullptr) {
    position -= reinterpret_cast<uintptr_t>(info.dli_fbase);
  }
  char line[64];
  std::snprintf(line, sizeof line, "Runtime error %d at %04X:%04X.", number,
                static_cast<unsigned>((position >> 16) & 0xFFFF),
                static_cast<unsigned>(position & 0xFFFF));
  return line;
}

}  // namespace machine
