#include "companions/tape/tape.h"

#include <archive.h>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <string_view>

#include "companions/tape/inflated_gzip.h"
#include "companions/tape/member_handover.h"
#include "companions/tape/volume_label.h"
#include "companions/tape/volume_memo.h"
#include "companions/tape/volume_short_names.h"

namespace tape {
namespace {

constexpr std::size_t kReadBlock = 65536;

using Reader = std::unique_ptr<archive, decltype(&archive_read_free)>;

struct OpenedFile {
  Reader reader{nullptr, &archive_read_free};
  Opened outcome = Opened::kUnreadable;
  std::string error;
};

Opened OpenWith(archive* (*make_reader)(), const std::string& path, OpenedFile& file) {
  file.reader.reset(make_reader());
  const int status = archive_read_open_filename(file.reader.get(), path.c_str(), kReadBlock);
  return OpenOutcome(file.reader.get(), status, file.error);
}

// An archive cut short of what the other formats' tests read ahead (a small cut
// .tar.gz) is opened again as tar, so that its files up to the cut are listed.
OpenedFile OpenVolumeFile(const std::string& path) {
  OpenedFile file;
  file.outcome = OpenWith(NewArchiveReader, path, file);
  if (file.outcome != Opened::kUnreadable) return file;
  OpenedFile as_tar;
  if (OpenWith(NewTarReader, path, as_tar) == Opened::kArchive) return as_tar;
  return file;
}

std::string NameOf(const std::string& path) { return path.substr(path.rfind('/') + 1); }

enum class Listed { kVolume, kNoArchive, kFailed };

// A file that opens as no archive lists nothing; error gets the reason. A file that
// cannot be read at all is a volume damaged at its start.
Listed ListFiltered(const std::string& path, Volume& volume, std::string& error) {
  OpenedFile file = OpenVolumeFile(path);
  if (file.outcome == Opened::kNoArchive) {
    error = file.error;
    return Listed::kNoArchive;
  }
  if (file.outcome == Opened::kUnreadable) {
    volume.damage = file.error;
  } else if (!ListFiles(file.reader.get(), volume, error)) {
    return Listed::kFailed;
  }
  return Listed::kVolume;
}

// What a damaged gzip file inflates to before its damage, listed as a tar reader
// lists an archive cut there. False only when the records cannot be written.
bool ListInflated(const std::string& path, Volume& volume, std::string& error) {
  for (archive* (*make_reader)() : {NewArchiveReader, NewTarReader}) {
    InflatedGzip source;
    Reader reader(make_reader(), &archive_read_free);
    std::string reason;
    if (OpenOutcome(reader.get(), source.OpenReader(path, reader.get()), reason) == Opened::kArchive) {
      return ListFiles(reader.get(), volume, error);
    }
  }
  return true;
}

// A damaged gzip volume is listed again from what it inflates to, and that listing
// is kept where it holds more files; the gzip filter's reason names the damage. A
// file of several gzip streams inflates as far as its first one ends: where that
// holds fewer files, the file is listed as at first once more, so that what was
// handed over is the listing's.
Listed ListDamagedGzip(const std::string& path, Volume& volume, std::string& error) {
  Volume inflated;
  if (!ListInflated(path, inflated, error)) return Listed::kFailed;
  if (inflated.file_count < volume.file_count) {
    Volume again;
    const Listed listed = ListFiltered(path, again, error);
    if (listed != Listed::kVolume) return listed;
    std::swap(inflated.records, again.records);
    std::swap(inflated.directories, again.directories);
    inflated.file_count = again.file_count;
  }
  std::swap(volume.records, inflated.records);
  std::swap(volume.directories, inflated.directories);
  volume.file_count = inflated.file_count;
  return Listed::kVolume;
}

// The label is read once the listing's reader is gone, so that the buffers of the
// two readers are never held together.
Listed ListVolumeFile(const std::string& path, Volume& volume, std::string& error) {
  Listed listed = ListFiltered(path, volume, error);
  if (listed == Listed::kVolume && !volume.damage.empty() && IsGzipFile(path)) {
    listed = ListDamagedGzip(path, volume, error);
  }
  if (listed != Listed::kVolume) return listed;
  std::optional<std::string> label = LabelOfArchiveFile(path);
  if (!label && !volume.damage.empty() && IsGzipFile(path)) label = LabelOfInflatedGzip(path);
  volume.title = label.value_or(NameOf(path));
  return Listed::kVolume;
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

}  // namespace

bool OpenTape(const char* tape_variable, Tape& tape, std::string& error) {
  if (tape_variable == nullptr || *tape_variable == '\0') {
    error = std::string("no tape: the TAPE variable, which names it, is ") +
            (tape_variable == nullptr ? "not set" : "empty");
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

std::string VolumeCount(std::size_t count) { return std::to_string(count) + (count == 1 ? " volume" : " volumes"); }

std::string NoSuchVolume(uint32_t number, std::size_t count) {
  return "no volume " + std::to_string(number) + ": the tape holds " + VolumeCount(count);
}

std::string VolumeInNote(uint32_t number, const std::string& title, const std::string& file_name) {
  const bool both = !file_name.empty() && file_name != title;
  return "volume " + std::to_string(number) + " (" + title + (both ? ", " + file_name : "") + ")";
}

std::string DamageNote(uint32_t number, const Volume& volume, const std::string& file_name) {
  return VolumeInNote(number, volume.title, file_name) + " damaged: " + volume.damage + "; listed up to the damage";
}

namespace {

// The memo this reading takes volumes from and the one it leaves.
struct Memo {
  std::string path;
  MemoReader earlier;
  MemoWriter next;
  bool writing = false;
};

// Whether a volume file passed over is an archive: only that counts for it.
bool IsArchiveFile(const std::string& path, Memo& memo) {
  const MemoReader::Found kind = memo.earlier.Kind(path);
  if (kind != MemoReader::Found::kNothing) return kind == MemoReader::Found::kVolume;
  return OpenVolumeFile(path).outcome != Opened::kNoArchive;
}

// A volume file's listing, from the memo where it holds the file as it is now;
// otherwise read, and remembered in the next memo with the members it hands over.
Listed ListOrRecall(const std::string& path, Memo& memo, Volume& volume, std::string& reason) {
  KeptMembers members;
  const MemoReader::Found found = memo.earlier.Find(path, volume, members, reason);
  const std::unique_ptr<std::FILE, decltype(&std::fclose)> kept(
      memo.writing && found == MemoReader::Found::kNothing ? std::tmpfile() : nullptr, &std::fclose);
  Listed listed = Listed::kVolume;
  if (found == MemoReader::Found::kVolume) {
    if (HandsMembersOver()) HandOverKeptMembers(members.file, members.start, members.bytes, members.count);
  } else if (found == MemoReader::Found::kNoArchive) {
    listed = Listed::kNoArchive;
  } else {
    KeepMembersIn(kept.get());
    listed = ListVolumeFile(path, volume, reason);
    // The members of the volume's last reading (a damaged one may be read again).
    const uint64_t start = KeptMembersStart();
    members = {kept.get(), start, kept != nullptr ? static_cast<uint64_t>(ftello(kept.get())) - start : 0,
               MembersKept()};
    KeepMembersIn(nullptr);
  }
  if (listed == Listed::kVolume && !SettleVolume(volume)) {
    reason = "cannot write the temporary file for the listing";
    listed = Listed::kFailed;
  }
  FileKey key;
  if (!memo.writing || !KeyOf(path, key)) return listed;
  if (listed == Listed::kVolume) memo.next.AddVolume(path, key, volume, members);
  if (listed == Listed::kNoArchive) memo.next.AddNoArchive(path, key, reason);
  return listed;
}

}  // namespace

bool ReadVolumes(const Tape& tape, VolumeChoice choice, const TapeVisitor& visit, std::string& error) {
  if (tape.kind == TapeKind::kDevice) return ReadDeviceVolumes(tape.path, choice, visit, error);
  Memo memo;
  if (choice.remember) {
    memo.path = MemoPathFor(".");
    if (!memo.path.empty()) memo.earlier.Open(memo.path);
    memo.writing = choice.all && !memo.path.empty() && memo.next.Start(memo.path);
  }
  uint32_t number = 0;
  for (const std::string& path : tape.volume_files) {
    const std::string name = NameOf(path);
    if (!choice.all && number + 1 != choice.number) {
      if (IsArchiveFile(path, memo)) ++number;
      continue;
    }
    Volume volume;
    std::string reason;
    const Listed listed = ListOrRecall(path, memo, volume, reason);
    if (listed == Listed::kFailed || (listed == Listed::kNoArchive && tape.kind != TapeKind::kDirectory)) {
      error = name + ": " + reason;
      return false;
    }
    if (listed == Listed::kNoArchive) {
      if (choice.all) visit.note(name + " skipped: not an archive (" + reason + ")");
      continue;
    }
    ++number;
    visit.volume(volume);
    if (!volume.damage.empty()) visit.note(DamageNote(number, volume, name));
    if (choice.all) continue;
    // The memo's last volume listed, the pass that made the memo is done with it.
    if (choice.remember && memo.earlier.Volumes() == number) unlink(memo.path.c_str());
    return true;
  }
  if (number == 0) {
    error = "the tape " + tape.path + " holds no volumes";
  } else if (!choice.all) {
    error = NoSuchVolume(choice.number, number);
  }
  if (memo.writing && error.empty()) memo.next.Commit();
  return error.empty();
}

}  // namespace tape
