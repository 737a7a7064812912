#include "companions/command/redirection.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "companions/command/copy_text.h"
#include "companions/command/dos_paths.h"
#include "companions/command/output.h"
#include "machine/dos/files.h"

namespace command {
namespace {

namespace dos = machine::dos;

int OpenNull(int flags) { return ::open("/dev/null", flags | O_CLOEXEC); }

// ">>" writes over an end-of-file Ctrl-Z left by a text copy.
void DropFinalEndOfFile(int fd) {
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size == 0) return;
  uint8_t last = 0;
  if (::pread(fd, &last, 1, info.st_size - 1) == 1 && last == kEndOfFile) {
    if (::ftruncate(fd, info.st_size - 1) != 0) return;
  }
}

}  // namespace

Streams::~Streams() {
  if (owns_input_) ::close(input_);
  if (owns_output_) ::close(output_);
}

std::optional<std::string_view> Streams::Open(const Redirections& redirections) {
  if (!redirections.input.empty()) {
    if (auto failure = OpenInput(redirections.input)) return failure;
  }
  if (!redirections.output.empty()) {
    if (auto failure = OpenOutput(redirections.output, redirections.append)) {
      if (owns_input_) ::close(input_);
      owns_input_ = false;
      return failure;
    }
  }
  return std::nullopt;
}

std::optional<std::string_view> Streams::OpenInput(std::string_view target) {
  int fd = -1;
  if (IsNulDevice(target)) {
    fd = OpenNull(O_RDONLY);
  } else {
    if (IsDirectory(target)) return message::kFileNotFound;
    const auto opened = dos::Open(target, dos::OpenMode(dos::kRead, dos::kDenyNone));
    if (!opened.ok()) return LookupMessage(opened.error);
    dos::Close(opened.value);
    const auto host = dos::HostPath(target);
    if (host.ok()) fd = ::open(host.value.c_str(), O_RDONLY | O_CLOEXEC);
  }
  if (fd < 0) return message::kFileNotFound;
  input_ = fd;
  owns_input_ = true;
  return std::nullopt;
}

std::optional<std::string_view> Streams::OpenOutput(std::string_view target, bool append) {
  int fd = -1;
  if (IsNulDevice(target)) {
    fd = OpenNull(O_WRONLY);
  } else {
    if (IsDirectory(target)) return message::kFileCreationError;
    dos::Outcome<dos::Handle> opened = dos::Error::FileNotFound;
    if (append) opened = dos::Open(target, dos::OpenMode(dos::kWrite, dos::kDenyNone));
    if (!opened.ok()) opened = dos::Create(target);
    if (opened.error == dos::Error::PathNotFound) return message::kFileCreationError;
    if (!opened.ok()) return CreateFailureMessage(target, opened.error);
    dos::Close(opened.value);
    const auto host = HostPathOfCreated(target);
    if (host.ok()) fd = ::open(host.value.c_str(), (append ? O_RDWR | O_APPEND : O_WRONLY) | O_CLOEXEC);
    if (fd >= 0 && append) DropFinalEndOfFile(fd);
  }
  if (fd < 0) return message::kFileCreationError;
  output_ = fd;
  owns_output_ = true;
  return std::nullopt;
}

}  // namespace command
