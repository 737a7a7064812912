#include "companions/command/dos_paths.h"

#include "companions/command/output.h"
#include "machine/dos/files.h"
#include "machine/dos/names.h"

namespace command {

namespace dos = machine::dos;

std::string DirectoryPrefix(std::string_view path) {
  const std::size_t last = path.find_last_of("\\/:");
  if (last == std::string_view::npos) return {};
  return std::string(path.substr(0, last + 1));
}

std::string_view LastComponent(std::string_view path) {
  const std::size_t last = path.find_last_of("\\/:");
  return last == std::string_view::npos ? path : path.substr(last + 1);
}

std::string JoinPath(std::string_view directory, std::string_view name) {
  if (directory.empty()) return std::string(name);
  const char last = directory.back();
  if (last == '\\' || last == '/' || last == ':') return std::string(directory) + std::string(name);
  return std::string(directory) + "\\" + std::string(name);
}

bool IsNulDevice(std::string_view path) {
  std::string_view name = LastComponent(path);
  const std::size_t dot = name.find('.');
  if (dot != std::string_view::npos) name = name.substr(0, dot);
  return dos::UpperAscii(name) == "NUL";
}

bool IsDirectory(std::string_view path) {
  const auto attributes = dos::Attributes(path);
  return attributes.ok() && (attributes.value & dos::attr::kDirectory) != 0;
}

bool Exists(std::string_view path) { return dos::Attributes(path).ok(); }

bool SamePath(std::string_view a, std::string_view b) {
  if (const std::optional<bool> same = dos::SameEntry(a, b)) return *same;
  return dos::UpperAscii(a) == dos::UpperAscii(b);
}

dos::Outcome<std::vector<std::string>> MatchingFiles(std::string_view pattern) {
  const std::string prefix = DirectoryPrefix(pattern);
  std::vector<std::string> found;
  dos::FindData data;
  dos::Error error = dos::FindFirst(pattern, dos::attr::kReadOnly | dos::attr::kArchive, data);
  if (error != dos::Error::None) {
    return error == dos::Error::NoMoreFiles ? dos::Error::FileNotFound : error;
  }
  while (error == dos::Error::None) {
    if ((data.attributes & dos::attr::kDirectory) == 0) found.push_back(JoinPath(prefix, data.name));
    error = dos::FindNext(data);
  }
  if (found.empty()) return dos::Error::FileNotFound;
  return found;
}

dos::Outcome<std::vector<uint8_t>> ReadWholeFile(std::string_view path) {
  const auto opened = dos::Open(path, dos::OpenMode(dos::kRead, dos::kDenyNone));
  if (!opened.ok()) return opened.error;
  std::vector<uint8_t> data;
  std::vector<uint8_t> block(32768);
  for (;;) {
    const auto got = dos::Read(opened.value, block);
    if (!got.ok()) {
      dos::IgnoreError(dos::Close(opened.value));
      return got.error;
    }
    if (got.value == 0) break;
    data.insert(data.end(), block.begin(), block.begin() + got.value);
  }
  dos::IgnoreError(dos::Close(opened.value));
  return data;
}

std::string_view LookupMessage(dos::Error error) {
  switch (error) {
    case dos::Error::PathNotFound: return message::kPathNotFound;
    case dos::Error::InvalidDrive: return message::kInvalidDrive;
    case dos::Error::AccessDenied: return message::kAccessDenied;
    default: return message::kFileNotFound;
  }
}

std::string_view CreateFailureMessage(std::string_view path, dos::Error error) {
  if (error == dos::Error::InvalidDrive) return message::kInvalidDrive;
  if (error == dos::Error::PathNotFound) {
    // The directory is there, so it is the name that DOS refuses.
    const std::string directory = DirectoryPrefix(path);
    if (!directory.empty() && !IsDirectory(directory)) return message::kPathNotFound;
    return message::kFileCreationError;
  }
  if (error == dos::Error::AccessDenied && Exists(path) && !IsDirectory(path)) return message::kAccessDenied;
  return message::kFileCreationError;
}

}  // namespace command
