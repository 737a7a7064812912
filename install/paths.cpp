#include "install/paths.h"

#include <optional>
#include <vector>

#include "install/text.h"
#include "machine/dos/files.h"
#include "machine/dos/names.h"

namespace install {
namespace dos = machine::dos;
namespace {

constexpr std::size_t kMaxPath = 79;

bool HasDrive(std::string_view path) { return path.size() >= 2 && path[1] == ':'; }

// "X:\DIR" for the current directory of a drive (0: the current drive).
std::string DriveDirectory(char drive) {
  const char letter = drive == 0 ? dos::CurrentDrive() : UpperCase(drive);
  const dos::Outcome<std::string> directory = dos::CurrentDirectory(letter);
  return std::string(1, letter) + ":\\" + (directory.ok() ? directory.value : std::string());
}

// Joins a directory and a relative name; the doubled backslash after a root is
// reduced once.
std::string Join(std::string_view directory, std::string_view name) {
  std::string result = std::string(directory) + "\\" + std::string(name);
  if (const std::size_t doubled = result.find("\\\\"); doubled != std::string::npos)
    result.erase(doubled, 1);
  return result;
}

bool ForbiddenInName(uint8_t c) {
  constexpr std::string_view kForbidden = "=\"/+*:;<>|?";
  if (kForbidden.find(static_cast<char>(c)) != std::string_view::npos) return true;
  return c != '.' && !dos::IsFileNameChar(c);
}

}  // namespace

bool FileExists(std::string_view name) {
  std::string path = RemoveSpaces(name);
  if (path.size() > kMaxPath) path.resize(kMaxPath);
  if (path.empty()) return false;
  const dos::Outcome<uint8_t> attributes = dos::Attributes(path);
  return attributes.ok() && (attributes.value & dos::attr::kDirectory) == 0;
}

std::optional<uint32_t> FileSizeOf(std::string_view name) {
  const std::string path = RemoveSpaces(name);
  if (path.empty()) return std::nullopt;
  const dos::Outcome<dos::Handle> handle = dos::Open(path, dos::OpenMode(dos::kRead, dos::kDenyNone));
  if (!handle.ok()) return std::nullopt;
  const dos::Outcome<uint32_t> size = dos::FileSize(handle.value);
  (void)dos::Close(handle.value);
  return size.ok() ? std::optional<uint32_t>(size.value) : std::nullopt;
}

namespace {

// The whole file, none when it cannot be read to its end.
std::optional<std::vector<uint8_t>> ReadWhole(const std::string& path) {
  const dos::Outcome<dos::Handle> handle = dos::Open(path, dos::OpenMode(dos::kRead, dos::kDenyNone));
  if (!handle.ok()) return std::nullopt;
  std::vector<uint8_t> bytes;
  std::vector<uint8_t> block(32768);
  dos::Outcome<uint32_t> got;
  while ((got = dos::Read(handle.value, block)).ok() && got.value > 0) {
    bytes.insert(bytes.end(), block.begin(), block.begin() + got.value);
  }
  const dos::Error closed = dos::Close(handle.value);
  if (!got.ok() || closed != dos::Error::None) return std::nullopt;
  return bytes;
}

}  // namespace

bool SameContents(std::string_view first, std::string_view second) {
  const std::optional<std::vector<uint8_t>> a = ReadWhole(RemoveSpaces(first));
  return a && a == ReadWhole(RemoveSpaces(second));
}

bool DirectoryExists(std::string_view path) {
  const std::string pattern =
      std::string(path) + (!path.empty() && path.back() == '\\' ? "*.*" : "\\*.*");
  dos::FindData found;
  const dos::Error error = dos::FindFirst(pattern, dos::attr::kAll & ~dos::attr::kVolume, found);
  return error == dos::Error::None || error == dos::Error::NoMoreFiles;
}

std::string FullPath(std::string_view path) {
  if (path.size() >= 3 && path.substr(1, 2) == ":\\") return std::string(path);
  if (!path.empty() && path[0] == '\\') return std::string(1, dos::CurrentDrive()) + ":" + std::string(path);
  if (!HasDrive(path)) return Join(DriveDirectory(0), path);
  const std::string_view relative = path.substr(2);
  if (relative.empty()) return DriveDirectory(path[0]);
  const std::string formed = std::string(path.substr(0, 2)) + "\\" + std::string(relative);
  if (DirectoryExists(formed)) return formed;
  return Join(DriveDirectory(path[0]), relative);
}

bool DriveReady(std::string_view path) {
  const std::string trimmed = Trim(path);
  if (trimmed.empty()) return false;
  if (!HasDrive(trimmed)) return true;
  const char letter = UpperCase(trimmed[0]);
  if (letter < 'A' || letter > 'Z' || !dos::DriveExists(letter)) return false;
  const char saved_drive = dos::CurrentDrive();
  const dos::Outcome<std::string> saved_directory = dos::CurrentDirectory(letter);
  if (!saved_directory.ok()) return false;
  const bool ready = dos::ChangeDirectory(std::string(1, letter) + ":\\" + saved_directory.value) ==
                     dos::Error::None;
  dos::IgnoreError(dos::SelectDrive(saved_drive));
  return ready;
}

bool PathNameValid(std::string_view path) {
  std::string rest = Trim(path);
  if (rest.empty()) return false;
  rest += '\\';
  rest.erase(0, rest.find('\\') + 1);
  std::size_t start = 0;
  for (std::size_t end = rest.find('\\'); end != std::string::npos; end = rest.find('\\', start)) {
    const std::string_view name = std::string_view(rest).substr(start, end - start);
    if (name.size() > 11) return false;
    for (char c : name)
      if (ForbiddenInName(static_cast<uint8_t>(c))) return false;
    start = end + 1;
  }
  return true;
}

void MakeDirectoryChain(std::string_view path) {
  std::string directory = FullPath(RemoveSpaces(path));
  if (directory.size() > 3 && directory.back() == '\\') directory.pop_back();
  std::vector<std::string> pending;
  while (dos::MakeDirectory(directory) == dos::Error::PathNotFound) {
    const std::size_t cut = directory.rfind('\\');
    if (cut == std::string::npos || cut <= 2) return;  // even the drive's root is missing
    pending.push_back(directory.substr(cut + 1));
    directory.resize(cut);
  }
  while (!pending.empty()) {
    directory += "\\" + pending.back();
    pending.pop_back();
    if (dos::MakeDirectory(directory) != dos::Error::None) return;
  }
}

}  // namespace install
