#include "companions/command/output.h"

namespace command {

namespace dos = machine::dos;

void WriteBytes(dos::Handle handle, std::span<const uint8_t> bytes) {
  // An empty write would cut a file; what a full disk or a failed console does not
  // take is dropped.
  if (!bytes.empty()) static_cast<void>(dos::Write(handle, bytes));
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
