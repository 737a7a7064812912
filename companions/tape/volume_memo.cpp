/*
 * Writes and reads back a file of remembered volume listings. MemoWriter appends items to a work
 * file between Start and Commit, and a failed write is carried in failed_ until Commit decides
 * whether the file takes its final name. MemoReader's Open walks the items' heads and notes where
 * each body starts; a lookup then takes the file's present status, compares keys and reads only
 * the body that matches. The reading methods share one file position, so a body is read after a
 * seek to its noted place. ReadVolume takes the fields in the order AddListing puts them down, so
 * the two must change together.
 */
#include "companions/tape/volume_memo.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string_view>

#include "companions/tape/spill_file.h"
#include "companions/tape/volume_short_names.h"

namespace tape {
namespace {

constexpr std::string_view kMagic = "VXTAPEM1";
constexpr std::size_t kKeyBytes = 5 * 8;

uint64_t Nanoseconds(const timespec& time) {
  return static_cast<uint64_t>(time.tv_sec) * 1'000'000'000u + static_cast<uint64_t>(time.tv_nsec);
}

// Size may be at most 8, the room in place. The value 300 in 4 bytes is 2C 01 00 00.
void AppendNumber(std::string& bytes, uint64_t value, std::size_t size) {
  uint8_t place[8];
  PutNumber(place, value, size);
  bytes.append(reinterpret_cast<const char*>(place), size);
}

void AppendText(std::string& bytes, std::string_view text) {
  AppendNumber(bytes, text.size(), 4);
  bytes += text;
}

// The five key fields go out in the order in which Open reads them back. A path of 10 characters
// makes a head of 1 + 40 + 4 + 10 = 55 bytes.
std::string ItemHead(char kind, const std::string& path, const FileKey& key) {
  std::string bytes(1, kind);
  for (const uint64_t value : {key.device, key.inode, key.size, key.modified_ns, key.changed_ns}) {
    AppendNumber(bytes, value, 8);
  }
  AppendText(bytes, path);
  return bytes;
}

// Leaves value as it was when the bytes run out. Open's loop relies on this false to stop at the
// end of the memo.
bool ReadNumber(std::FILE* file, uint64_t& value, std::size_t size) {
  uint8_t place[8];
  if (std::fread(place, 1, size, file) != size) return false;
  value = NumberAt(place, size);
  return true;
}

// A text no longer than the memo could hold.
bool ReadText(std::FILE* file, std::string& text) {
  uint64_t size = 0;
  // The length is checked before the resize, so a damaged one cannot ask for up to 4 GiB of
  // memory.
  if (!ReadNumber(file, size, 4) || size > (1u << 20)) return false;
  text.resize(size);
  return std::fread(text.data(), 1, size, file) == size;
}

}  // namespace

std::string MemoPathFor(const std::string& working_directory) {
  struct stat status {};
  if (stat(working_directory.c_str(), &status) != 0) return "";
  const char* temporary = std::getenv("TMPDIR");
  // A relative or empty TMPDIR is passed over, as it would make the memo's place depend on where
  // the program runs. User 1000 with a directory on device 5, inode 77 gets a name ending in
  // 1000-5-77.
  const std::string directory = temporary != nullptr && *temporary == '/' ? temporary : "/tmp";
  return directory + "/vaultix-tape-memo-" + std::to_string(getuid()) + "-" + std::to_string(status.st_dev) + "-" +
         std::to_string(status.st_ino);
}

// stat follows symbolic links, so the key is that of the file linked to. The change time is in it
// because a modification time can be set back after a rewrite.
bool KeyOf(const std::string& path, FileKey& key) {
  struct stat status {};
  if (stat(path.c_str(), &status) != 0) return false;
  key = {static_cast<uint64_t>(status.st_dev), static_cast<uint64_t>(status.st_ino),
         static_cast<uint64_t>(status.st_size), Nanoseconds(status.st_mtim), Nanoseconds(status.st_ctim)};
  return true;
}

bool StreamKeyOf(const std::string& path, FileKey& key) {
  struct stat status {};
  if (stat(path.c_str(), &status) != 0) return false;
  // The zeros stand in both the written and the looked-up key, so FileKey's plain comparison
  // serves streams too.
  key = {static_cast<uint64_t>(status.st_dev), static_cast<uint64_t>(status.st_ino), 0, 0, 0};
  return true;
}

// KeptMembers filled by this reader point at file_ itself, so they must not be used after the
// reader is gone.
MemoReader::~MemoReader() {
  if (file_ != nullptr) std::fclose(file_);
}

void MemoReader::Open(const std::string& path) {
  path_ = path;
  // Only a memo of the user's own, never one another user left in its place.
  const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  struct stat status {};
  if (fd < 0) return;
  // The checks are made on the open descriptor, not the path, so they hold for the very file that
  // is read. fdopen comes last: once it succeeds file_ owns the descriptor, and in each failing
  // case it is still closed by hand.
  if (fstat(fd, &status) != 0 || status.st_uid != getuid() || !S_ISREG(status.st_mode) ||
      (file_ = fdopen(fd, "rb")) == nullptr) {
    close(fd);
    return;
  }
  char magic[kMagic.size()];
  bool good = std::fread(magic, 1, sizeof magic, file_) == sizeof magic && kMagic == std::string_view(magic, sizeof magic);
  uint64_t length = 0;
  while (good && ReadNumber(file_, length, 8)) {
    // The item's length counts from here, after the length field itself. The first item's start is
    // 16: 8 bytes of magic and 8 of length.
    const off_t start = ftello(file_);
    Item item{};
    uint64_t key[5];
    good = std::fread(&item.kind, 1, 1, file_) == 1;
    for (uint64_t& value : key) good = good && ReadNumber(file_, value, 8);
    good = good && ReadText(file_, item.path) && (item.kind == 'V' || item.kind == 'N' || item.kind == 'S');
    if (!good) break;
    item.key = {key[0], key[1], key[2], key[3], key[4]};
    item.body = static_cast<uint64_t>(ftello(file_));
    if (item.kind != 'N') ++volumes_;
    items_.push_back(std::move(item));
    // Goes to the next item without reading the body: with start 16 and length 100, to offset 116.
    good = fseeko(file_, start + static_cast<off_t>(length), SEEK_SET) == 0;
  }
  // One malformed head discards the items read before it as well, since a wrong length would put
  // all later positions in doubt.
  if (!good) items_.clear(), volumes_ = 0;
}

// The pointer returned is into items_ and holds until that vector changes. Stream items are
// skipped, so a result is of kind 'V' or 'N'.
const MemoReader::Item* MemoReader::Matching(const std::string& path) {
  FileKey key;
  if (items_.empty() || !KeyOf(path, key)) return nullptr;
  for (const Item& item : items_) {
    if (item.kind != 'S' && item.path == path && item.key == key) return &item;
  }
  return nullptr;
}

std::vector<const MemoReader::Item*> MemoReader::StreamItems(const std::string& path) {
  std::vector<const Item*> found;
  FileKey key;
  if (items_.empty() || !StreamKeyOf(path, key)) return found;
  for (const Item& item : items_) {
    if (item.kind == 'S' && item.path == path && item.key == key) found.push_back(&item);
  }
  return found;
}

uint32_t MemoReader::StreamVolumes(const std::string& path) {
  return static_cast<uint32_t>(StreamItems(path).size());
}

MemoReader::Found MemoReader::FindStreamVolume(const std::string& path, uint32_t number, Volume& volume,
                                               KeptMembers& members) {
  const std::vector<const Item*> items = StreamItems(path);
  // Numbers start at 1: of three volumes, 3 takes items[2], while 0 and 4 find nothing.
  if (number == 0 || number > items.size()) return Found::kNothing;
  return ReadVolume(*items[number - 1], volume, members);
}

MemoReader::Found MemoReader::Kind(const std::string& path) {
  const Item* item = Matching(path);
  if (item == nullptr) return Found::kNothing;
  return item->kind == 'V' ? Found::kVolume : Found::kNoArchive;
}

MemoReader::Found MemoReader::Find(const std::string& path, Volume& volume, KeptMembers& members,
                                   std::string& reason) {
  const Item* found = Matching(path);
  if (found == nullptr) return Found::kNothing;
  if (found->kind != 'N') return ReadVolume(*found, volume, members);
  // For kind 'N' the body is the reason alone. If it cannot be read, the file counts as not
  // remembered.
  if (fseeko(file_, static_cast<off_t>(found->body), SEEK_SET) != 0) return Found::kNothing;
  return ReadText(file_, reason) ? Found::kNoArchive : Found::kNothing;
}

// A failure partway leaves volume partly filled, so its contents count only with kVolume.
MemoReader::Found MemoReader::ReadVolume(const Item& item, Volume& volume, KeptMembers& members) {
  if (fseeko(file_, static_cast<off_t>(item.body), SEEK_SET) != 0) return Found::kNothing;
  uint64_t count = 0;
  if (!ReadText(file_, volume.title) || !ReadText(file_, volume.damage) || !ReadNumber(file_, count, 4)) {
    return Found::kNothing;
  }
  std::string directory;
  for (uint64_t number = 0; number < count; ++number) {
    // Each directory once: a memo that names one twice is not this program's.
    if (!ReadText(file_, directory) || volume.directories.Number(directory) != number) return Found::kNothing;
  }
  if (!ReadNumber(file_, count, 4)) return Found::kNothing;
  volume.file_count = static_cast<uint32_t>(count);
  // The entries stay on file and are only stepped over: three files take 3 * 32 = 96 bytes.
  volume.entries_start = static_cast<uint64_t>(ftello(file_));
  const off_t after = static_cast<off_t>(volume.entries_start + count * kEntryBytes);
  if (fseeko(file_, after, SEEK_SET) != 0 || !ReadNumber(file_, members.count, 8) ||
      !ReadNumber(file_, members.bytes, 8)) {
    return Found::kNothing;
  }
  members.file = file_;
  // The 16 bytes are the members' count and length just read.
  members.start = static_cast<uint64_t>(after) + 16;
  // A descriptor of its own, read at given places, for the volume to keep.
  const int fd = dup(fileno(file_));
  // The duplicate can be closed without closing file_, but both share one file offset, so reading
  // either in sequence moves the other.
  volume.entries = fd < 0 ? nullptr : fdopen(fd, "rb");
  if (volume.entries == nullptr && fd >= 0) close(fd);
  return volume.entries != nullptr ? Found::kVolume : Found::kNothing;
}

// file_ is set only between a successful Start and Commit, so this removes the work file of a memo
// never committed.
MemoWriter::~MemoWriter() {
  if (file_ == nullptr) return;
  std::fclose(file_);
  unlink(work_path_.c_str());
}

bool MemoWriter::Start(const std::string& path) {
  path_ = path;
  // The work file lies in the same directory as the final name, so that rename can replace the old
  // memo in one step. mkstemp writes the name it chose over the X's.
  work_path_ = path + ".XXXXXX";
  const int fd = mkstemp(work_path_.data());
  if (fd < 0) return false;
  file_ = fdopen(fd, "wb");
  if (file_ == nullptr) {
    close(fd);
    unlink(work_path_.c_str());
    return false;
  }
  failed_ = std::fwrite(kMagic.data(), 1, kMagic.size(), file_) != kMagic.size();
  return !failed_;
}

void MemoWriter::AddNoArchive(const std::string& path, const FileKey& key, const std::string& reason) {
  if (file_ == nullptr) return;
  std::string item = ItemHead('N', path, key);
  AppendText(item, reason);
  std::string length;
  AppendNumber(length, item.size(), 8);
  failed_ = failed_ || std::fwrite(length.data(), 1, 8, file_) != 8 ||
            std::fwrite(item.data(), 1, item.size(), file_) != item.size();
}

void MemoWriter::Write(std::string_view bytes) {
  failed_ = failed_ || std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size();
}

// Copies bytes from start in from to the memo.
void MemoWriter::Copy(std::FILE* from, uint64_t start, uint64_t bytes) {
  BlockReader reader(from, static_cast<off_t>(start));
  std::string block;
  for (uint64_t left = bytes; left > 0 && !failed_;) {
    // 150,000 bytes go as 65,536, 65,536 and 18,928.
    block.resize(std::min<uint64_t>(left, 64 * 1024));
    failed_ = !reader.Read(block.data(), block.size()) || std::fwrite(block.data(), 1, block.size(), file_) != block.size();
    left -= block.size();
  }
}

void MemoWriter::AddVolume(const std::string& path, const FileKey& key, const Volume& volume,
                           const KeptMembers& members) {
  AddListing('V', path, key, volume, members);
}

// No number is stored with the item: the order of these calls is what FindStreamVolume counts by.
void MemoWriter::AddStreamVolume(const std::string& path, const FileKey& key, const Volume& volume,
                                 const KeptMembers& members) {
  AddListing('S', path, key, volume, members);
}

void MemoWriter::AddListing(char kind, const std::string& path, const FileKey& key, const Volume& volume,
                            const KeptMembers& members) {
  // Flushing members.file brings bytes still buffered there into the file before Copy reads them.
  if (file_ == nullptr || (volume.file_count > 0 && volume.entries == nullptr) ||
      (members.bytes > 0 && (members.file == nullptr || std::fflush(members.file) != 0 || std::ferror(members.file)))) {
    failed_ = true;
    return;
  }
  // The directories' paths are written one by one, never gathered.
  std::string item = ItemHead(kind, path, key);
  AppendText(item, volume.title);
  AppendText(item, volume.damage);
  AppendNumber(item, volume.directories.size(), 4);
  uint64_t directory_bytes = 0;
  // The length goes before the item, so the paths are measured first: "A" and "BIN" make 5 + 7 =
  // 12 bytes.
  for (const VolumeDirectory& directory : volume.directories) directory_bytes += 4 + directory.path.size();
  std::string file_count;
  AppendNumber(file_count, volume.file_count, 4);
  const uint64_t entry_bytes = uint64_t{volume.file_count} * kEntryBytes;
  std::string length;
  // This sum must equal the bytes written below, or Open would look for the next item in the wrong
  // place. The 4 is the file count, the 16 the two member numbers.
  AppendNumber(length, item.size() + directory_bytes + 4 + entry_bytes + 16 + members.bytes, 8);
  std::string member_head;
  AppendNumber(member_head, members.count, 8);
  AppendNumber(member_head, members.bytes, 8);
  Write(length);
  Write(item);
  for (const VolumeDirectory& directory : volume.directories) {
    item.clear();
    AppendText(item, directory.path);
    Write(item);
  }
  Write(file_count);
  if (entry_bytes > 0) Copy(volume.entries, volume.entries_start, entry_bytes);
  Write(member_head);
  if (members.bytes > 0) Copy(members.file, members.start, members.bytes);
}

bool MemoWriter::Commit() {
  if (file_ == nullptr) return false;
  // Closing writes out what is still buffered, so its result counts as a write's does. Clearing
  // file_ keeps the destructor from closing it again.
  const bool closed = std::fclose(file_) == 0;
  file_ = nullptr;
  // On failure only the work file is removed; an earlier memo at path_ stays as it was.
  if (failed_ || !closed || std::rename(work_path_.c_str(), path_.c_str()) != 0) {
    unlink(work_path_.c_str());
    return false;
  }
  return true;
}

}  // namespace tape
