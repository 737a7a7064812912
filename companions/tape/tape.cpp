#include "companions/tape/tape.h"

#include <archive.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <system_error>

#include "companions/tape/volume_label.h"

namespace tape {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kReadBlock = 65536;

bool ListVolumeFile(const std::string& path, Volume& volume, std::string& error) {
  std::unique_ptr<archive, decltype(&archive_read_free)> reader(NewArchiveReader(), &archive_read_free);
  bool ok = archive_read_open_filename(reader.get(), path.c_str(), kReadBlock) == ARCHIVE_OK;
  if (!ok) {
    const char* text = archive_error_string(reader.get());
    error = text != nullptr ? text : "cannot open";
  } else {
    ok = ListFiles(reader.get(), volume, error);
  }
  const std::string name = fs::path(path).filename().string();
  if (!ok) {
    error = name + ": " + error;
    return false;
  }
  volume.title = LabelOfArchiveFile(path).value_or(name);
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
  std::error_code failure;
  const fs::file_status status = fs::status(tape.path, failure);
  if (failure) {
    error = "no tape at " + tape.path + ": " + failure.message();
    return false;
  }
  if (fs::is_directory(status)) {
    tape.kind = TapeKind::kDirectory;
    for (const fs::directory_entry& entry : fs::directory_iterator(tape.path, failure)) {
      if (entry.is_regular_file(failure)) tape.volume_files.push_back(entry.path().string());
    }
    if (failure) {
      error = "cannot read the tape " + tape.path + ": " + failure.message();
      return false;
    }
    std::sort(tape.volume_files.begin(), tape.volume_files.end());
  } else if (fs::is_regular_file(status)) {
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
