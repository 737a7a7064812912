#include "index/store/index_work.h"

#include <sqlite3.h>

#include <cstdio>
#include <memory>

#include "index/store/database.h"
#include "index/store/path_text.h"
#include "index/store/schema.h"

namespace index_store {

namespace handover = index_handover;

struct WorkStatements {
  Database database;
  std::unique_ptr<Statement> add_member;
  std::unique_ptr<Statement> add_text;
};

namespace {

// The work copy is only a file until the exchange: nothing of it needs a journal or
// a sync of its own (the exchange puts it on the disk). The text index's segments
// are merged only when many pile up, which keeps a long pass fast and its memory
// flat.
constexpr std::string_view kWorkSettings = R"(
  PRAGMA journal_mode = OFF;
  PRAGMA synchronous = OFF;
  PRAGMA cache_size = -16384;
)";
constexpr std::string_view kTextMerging = R"(
  INSERT INTO member_text(member_text, rank) VALUES ('automerge', 0);
  INSERT INTO member_text(member_text, rank) VALUES ('crisismerge', 64);
)";

enum class CopyOutcome { kCopied, kNothingToCopy, kFailed };

// Copies the path index at live into the empty work database. A missing file, or
// one that is no path index, leaves nothing to copy.
CopyOutcome CopyLiveIndex(const std::string& live_host_path, Database& work) {
  Database live;
  std::string unused;
  if (!live.OpenReadOnly(live_host_path) || !IsPathIndex(live, unused)) return CopyOutcome::kNothingToCopy;
  sqlite3_backup* backup = sqlite3_backup_init(work.handle(), "main", live.handle(), "main");
  if (backup == nullptr) return CopyOutcome::kFailed;
  const int stepped = sqlite3_backup_step(backup, -1);
  const bool finished = sqlite3_backup_finish(backup) == SQLITE_OK && stepped == SQLITE_DONE;
  // The copy takes the live index's settings too.
  return finished && work.Execute(kWorkSettings) ? CopyOutcome::kCopied : CopyOutcome::kFailed;
}

int64_t SingleInteger(Database& database, std::string_view sql, std::string_view bytes, bool& found) {
  Statement statement(database, sql);
  statement.BindBlob(1, bytes);
  found = statement.Next() == Statement::Step::kRow;
  return found ? statement.Integer(0) : 0;
}

}  // namespace

IndexWork::IndexWork() : work_(std::make_unique<WorkStatements>()) {}
IndexWork::~IndexWork() = default;

bool IndexWork::Fail() {
  if (error_.empty()) error_ = work_->database.LastError();
  return false;
}

bool IndexWork::Start(const std::string& live_host_path, const std::string& work_host_path) {
  Database& database = work_->database;
  if (!database.OpenOrCreate(work_host_path) || !database.Execute(kWorkSettings)) return Fail();
  const CopyOutcome copied = CopyLiveIndex(live_host_path, database);
  if (copied == CopyOutcome::kFailed) return Fail();
  if (copied == CopyOutcome::kNothingToCopy && !CreateSchema(database)) return Fail();
  if (!database.Execute(kTextMerging) || !database.Execute("BEGIN")) return Fail();
  work_->add_member = std::make_unique<Statement>(
      database, "INSERT INTO member (volume, path, type, size, mtime, target) VALUES (?1, ?2, ?3, ?4, ?5, ?6)");
  work_->add_text = std::make_unique<Statement>(database, "INSERT INTO member_text (rowid, text) VALUES (?1, ?2)");
  return work_->add_member->ok() && work_->add_text->ok() ? true : Fail();
}

// The volume being read has a row of its own with no title until it ends.
bool IndexWork::OpenVolume() {
  if (open_volume_ != 0) return true;
  if (!work_->database.Execute("INSERT INTO volume (title, number, logged) VALUES (NULL, 0, 0)")) return Fail();
  open_volume_ = sqlite3_last_insert_rowid(work_->database.handle());
  hard_links_ = 0;
  return true;
}

bool IndexWork::Add(const handover::Member& member) {
  if (!OpenVolume()) return false;
  Statement& add = *work_->add_member;
  add.Bind(1, open_volume_);
  add.BindBlob(2, member.path);
  add.Bind(3, std::string_view(reinterpret_cast<const char*>(&member.type), 1));
  add.Bind(4, static_cast<int64_t>(member.size & INT64_MAX));
  if (member.mtime == handover::kNoTime) {
    add.BindNull(5);
  } else {
    add.Bind(5, member.mtime);
  }
  if (member.target.empty()) {
    add.BindNull(6);
  } else {
    add.BindBlob(6, member.target);
  }
  if (!add.Run()) return Fail();
  Statement& text = *work_->add_text;
  text.Bind(1, sqlite3_last_insert_rowid(work_->database.handle()));
  text.Bind(2, SearchText(member.path));
  if (!text.Run()) return Fail();
  if (member.type == handover::MemberType::kHardLink) ++hard_links_;
  return true;
}

// A volume's members leave the text index one by one, as it holds no text of its own.
bool IndexWork::RemoveVolume(int64_t volume) {
  Database& database = work_->database;
  Statement members(database, "SELECT id, path FROM member WHERE volume = ?1");
  Statement forget(database, "INSERT INTO member_text (member_text, rowid, text) VALUES ('delete', ?1, ?2)");
  members.Bind(1, volume);
  Statement::Step step = Statement::Step::kRow;
  while ((step = members.Next()) == Statement::Step::kRow) {
    forget.Bind(1, members.Integer(0));
    forget.Bind(2, SearchText(members.Bytes(1)));
    if (!forget.Run()) return Fail();
  }
  if (step != Statement::Step::kDone) return Fail();
  Statement drop_members(database, "DELETE FROM member WHERE volume = ?1");
  Statement drop_volume(database, "DELETE FROM volume WHERE id = ?1");
  drop_members.Bind(1, volume);
  drop_volume.Bind(1, volume);
  return drop_members.Run() && drop_volume.Run() ? true : Fail();
}

// A hard link is the file it names: it gets the size of the file of that path on
// its volume. The lookup index lives only as long as this.
bool IndexWork::SettleHardLinks(int64_t volume) {
  if (hard_links_ == 0) return true;
  Database& database = work_->database;
  if (!database.Execute("CREATE INDEX member_lookup ON member(volume, path)")) return Fail();
  Statement settle(database,
                   "UPDATE member SET size = coalesce((SELECT file.size FROM member AS file WHERE file.volume = ?1 "
                   "AND file.path = member.target AND file.type = 'f' LIMIT 1), 0) "
                   "WHERE volume = ?1 AND type = 'h'");
  settle.Bind(1, volume);
  return settle.Run() && database.Execute("DROP INDEX member_lookup") ? true : Fail();
}

bool IndexWork::EndVolume(const handover::VolumeEnd& end, int64_t logged) {
  if (!OpenVolume()) return false;
  bool found = false;
  const int64_t earlier =
      SingleInteger(work_->database, "SELECT id FROM volume WHERE title = ?1", end.title, found);
  if (found && !RemoveVolume(earlier)) return false;
  Statement name(work_->database, "UPDATE volume SET title = ?1, number = ?2, logged = ?3 WHERE id = ?4");
  name.BindBlob(1, end.title);
  name.Bind(2, static_cast<int64_t>(end.number));
  name.Bind(3, logged);
  name.Bind(4, open_volume_);
  if (!name.Run() || !SettleHardLinks(open_volume_)) return Fail();
  open_volume_ = 0;
  return true;
}

bool IndexWork::Finish() {
  if (open_volume_ != 0 && !RemoveVolume(open_volume_)) return false;
  open_volume_ = 0;
  work_->add_member.reset();
  work_->add_text.reset();
  if (!work_->database.Execute("COMMIT")) return Fail();
  work_->database.Close();
  return true;
}

bool BuildIndexWork(const std::string& live_host_path, const std::string& work_host_path,
                    const handover::ByteSource& members, int64_t logged, std::string& error) {
  IndexWork work;
  bool built = work.Start(live_host_path, work_host_path);
  while (built) {
    const std::optional<handover::Item> item = handover::ReadItem(members);
    if (!item) break;
    built = item->member ? work.Add(*item->member) : work.EndVolume(*item->volume_end, logged);
  }
  built = built && work.Finish();
  if (!built) error = work.error();
  return built;
}

bool BuildIndexWorkFromFile(const std::string& live_host_path, const std::string& work_host_path,
                            const std::string& members_host_path, int64_t logged, std::string& error) {
  const std::unique_ptr<std::FILE, decltype(&std::fclose)> file(std::fopen(members_host_path.c_str(), "rb"),
                                                                &std::fclose);
  if (file == nullptr) {
    error = "cannot read " + members_host_path;
    return false;
  }
  const handover::ByteSource source = [&file](std::span<uint8_t> wanted) {
    return std::fread(wanted.data(), 1, wanted.size(), file.get()) == wanted.size();
  };
  return BuildIndexWork(live_host_path, work_host_path, source, logged, error);
}

}  // namespace index_store
