#include "companions/tape/tape.h"

#include <archive.h>
#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

#include "companions/tape/volume_label.h"

namespace tape {
namespace {

constexpr std::size_t kReadBlock = 65536;

bool ReadArchiveFile(const std::string& path, Volume& volume, std::string& error) {
  std::unique_ptr<archive, decltype(&archive_read_free)> reader(NewArchiveReader(), &archive_read_free);
  const int opened = archive_read_open_filename(reader.get(), path.c_str(), kReadBlock);
  return ListOpenedArchive(reader.get(), opened, volume, error);
}

// The label is read once the listing's reader is gone, so that the buffers of the
// two readers are never held together.
bool ListVolumeFile(const std::string& path, Volume& volume, std::string& error) {
  const std::string name = path.substr(path.rfind('/') + 1);
  if (!ReadArchiveFile(path, volume, error)) {
    error = name + ": " + error;
    return false;
  }
  volume.title = LabelOfArchiveFile(path).value_or(name);
  return true;
}

// Whether a directory entry is a regular file (or a link to one). Sets failure to
// the error of an entry whose type could not be read, and clears it otherwise.
bool IsRegularFile(const std::string& path, const dirent& entry, int& failure) {
  failure = 0;
  if (entry.d_type != DT_UNKNOWN && entry.d_type != DT_LNK) return entry.d_type == DT_REG;
  struct stat status {};
  if (stat(path.c_str(), &status) != 0) {
    failure = errno;
    return false;
  }
  return S_ISREG(status.st_mode);
}

// The regular files of a directory tape, in name order. Only a failure on the last
// entry counts, as the listing has always done.
bool ListVolumeFiles(Tape& tape, std::string& error) {
  DIR* directory = opendir(tape.path.c_str());
  int failure = directory == nullptr ? errno : 0;
  const std::string prefix = tape.path.ends_with('/') ? tape.path : tape.path + "/";
  while (directory != nullptr) {
    errno = 0;
    const dirent* entry = readdir(directory);
    if (entry == nullptr) {
      if (errno != 0) failure = errno;
      break;
    }
    const std::string_view name = entry->d_name;
    if (name == "." || name == "..") continue;
    std::string path = prefix + entry->d_name;
    if (IsRegularFile(path, *entry, failure)) tape.volume_files.push_back(std::move(path));
  }
  if (directory != nullptr) closedir(directory);
  if (failure != 0) {
    error = "cannot read the tape " + tape.path + ": " + std::strerror(failure);
    return false;
  }
  std::sort(tape.volume_files.begin(), tape.volume_files.end());
  return true;
}

std::string Plural(std::size_t count) {
  return std::to_string(count) + (count == 1 ? " volume" : " volumes");
}

}  // namespace

bool OpenTape(const char* tape_variable, Tape& tape, std::string& error) {
  if (tape_variable == nullptr || *tape_variable == '\0') {
    error = "no tape: the TAPE variable is not set";
    return false;
  }
  tape.path = tape_variable;
  struct stat status {};
  if (stat(tape.path.c_str(), &status) != 0) {
    error = "no tape at " + tape.path + ": " + std::strerror(errno);
    return false;
  }
  if (S_ISDIR(status.st_mode)) {
    tape.kind = TapeKind::kDirectory;
    return ListVolumeFiles(tape, error);
  }
  if (S_ISREG(status.st_mode)) {
    tape.kind = TapeKind::kArchiveFile;
    tape.volume_files.push_back(tape.path);
  } else {
    tape.kind = TapeKind::kDevice;
  }
  return true;
}

bool ReadVolumes(const Tape& tape, VolumeChoice choice, const VolumeVisitor& visit, std::string& error) {
  if (tape.kind == TapeKind::kDevice) return ReadDeviceVolumes(tape.path, choice, visit, error);
  const std::size_t count = tape.volume_files.size();
  if (count == 0) {
    error = "the tape " + tape.path + " holds no volumes";
    return false;
  }
  if (!choice.all && choice.number > count) {
    error = "no volume " + std::to_string(choice.number) + ": the tape holds " + Plural(count);
    return false;
  }
  const std::size_t first = choice.all ? 0 : choice.number - 1;
  const std::size_t last = choice.all ? count : choice.number;
  for (std::size_t i = first; i < last; ++i) {
    Volume volume;
    if (!ListVolumeFile(tape.volume_files[i], volume, error)) return false;
    visit(volume);
  }
  return true;
}

}  // namespace tape
