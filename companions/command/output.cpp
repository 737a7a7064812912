#include "companions/command/output.h"

namespace command {

namespace dos = machine::dos;

void WriteBytes(dos::Handle handle, std::span<const uint8_t> bytes) {
  // An empty write would cut a file; a console or file that takes nothing more
  // drops the rest of the output.
  while (!bytes.empty()) {
    const dos::Outcome<uint32_t> written = dos::Write(handle, bytes);
    if (!written.ok() || written.value == 0) return;
    bytes = bytes.subspan(written.value);
  }
}

void WriteBytes(dos::Handle handle, std::string_view bytes) {
  WriteBytes(handle, {reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()});
}

bool ReadByte(dos::Handle handle, char& byte) {
  uint8_t got = 0;
  const dos::Outcome<uint32_t> read = dos::Read(handle, {&got, 1});
  if (!read.ok() || read.value != 1) return false;
  byte = static_cast<char>(got);
  return true;
}

std::string PrintableText(std::string_view text) {
  std::string printable(text);
  for (char& c : printable) {
    const auto code = static_cast<uint8_t>(c);
    if ((code < 0x20 && c != '\r' && c != '\n' && c != '\t') || code == 0x7F) c = '?';
  }
  return printable;
}

void WriteText(dos::Handle handle, std::string_view text) { WriteBytes(handle, PrintableText(text)); }

void WriteLine(dos::Handle handle, std::string_view text) {
  WriteText(handle, text);
  WriteText(handle, "\r\n");
}

}  // namespace command
