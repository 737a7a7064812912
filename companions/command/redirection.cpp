#include "companions/command/redirection.h"

#include <string>

#include "companions/command/copy_text.h"
#include "companions/command/dos_paths.h"
#include "companions/command/output.h"

namespace command {
namespace {

namespace dos = machine::dos;

// ">>" writes over an end-of-file Ctrl-Z left by a text copy, then at the end.
void MoveToEndOverFinalEndOfFile(dos::Handle handle) {
  const dos::Outcome<uint32_t> size = dos::FileSize(handle);
  if (size.ok() && size.value > 0 && dos::Seek(handle, size.value - 1, dos::Origin::kStart).ok()) {
    uint8_t last = 0;
    const dos::Outcome<uint32_t> read = dos::Read(handle, {&last, 1});
    if (read.ok() && read.value == 1 && last == kEndOfFile &&
        dos::Seek(handle, size.value - 1, dos::Origin::kStart).ok()) {
      dos::IgnoreError(dos::Write(handle, {}));  // an empty write cuts the file here
    }
  }
  dos::IgnoreError(dos::Seek(handle, 0, dos::Origin::kEnd));
}

}  // namespace

Streams::~Streams() {
  CloseInput();
  if (owns_output_) {
    dos::IgnoreError(dos::Close(output_));
  }
}

void Streams::CloseInput() {
  if (owns_input_) {
    dos::IgnoreError(dos::Close(input_));
  }
  owns_input_ = false;
}

std::optional<std::string_view> Streams::Open(const Redirections& redirections) {
  if (!redirections.input.empty()) {
    if (auto failure = OpenInput(redirections.input)) return failure;
  }
  if (!redirections.output.empty()) {
    if (auto failure = OpenOutput(redirections.output, redirections.append)) {
      CloseInput();
      return failure;
    }
  }
  return std::nullopt;
}

std::optional<std::string_view> Streams::OpenInput(std::string_view target) {
  const uint8_t mode = dos::OpenMode(dos::kRead, dos::kDenyNone);
  dos::Outcome<dos::Handle> opened = dos::Error::FileNotFound;
  if (IsNulDevice(target)) {
    opened = dos::Open("NUL", mode);
  } else {
    if (IsDirectory(target)) return message::kFileNotFound;
    opened = dos::Open(target, mode);
    if (!opened.ok()) return LookupMessage(opened.error);
  }
  if (!opened.ok()) return message::kFileNotFound;
  input_ = opened.value;
  owns_input_ = true;
  return std::nullopt;
}

std::optional<std::string_view> Streams::OpenOutput(std::string_view target, bool append) {
  dos::Outcome<dos::Handle> opened = dos::Error::FileNotFound;
  if (IsNulDevice(target)) {
    opened = dos::Open("NUL", dos::OpenMode(dos::kWrite, dos::kDenyNone));
    if (!opened.ok()) return message::kFileCreationError;
  } else {
    if (IsDirectory(target)) return message::kFileCreationError;
    if (append) opened = dos::Open(target, dos::OpenMode(dos::kReadWrite, dos::kDenyNone));
    if (opened.ok()) {
      MoveToEndOverFinalEndOfFile(opened.value);
    } else {
      opened = dos::Create(target);
    }
    if (opened.error == dos::Error::PathNotFound) return message::kFileCreationError;
    if (!opened.ok()) return CreateFailureMessage(target, opened.error);
  }
  output_ = opened.value;
  owns_output_ = true;
  return std::nullopt;
}

}  // namespace command
