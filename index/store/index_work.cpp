#include "index/store/index_work.h"

#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>
#include <vector>

#include "index/store/database.h"
#include "index/store/path_text.h"
#include "index/store/schema.h"

namespace index_store {

namespace handover = index_handover;

struct WorkStatements {
  Database database;
  std::unique_ptr<Statement> add_member;   // one row
  std::unique_ptr<Statement> add_members;  // kMembersAStatement rows
  std::vector<handover::Member> pending;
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

// The search text of a path, for the statements of the work copy alone: the text
// index holds no text of its own, so no reader needs the function.
constexpr const char* kSearchTextFunction = "vaultix_search_text";

void SearchTextOfPath(sqlite3_context* context, int, sqlite3_value** values) {
  const void* bytes = sqlite3_value_blob(values[0]);
  const int length = sqlite3_value_bytes(values[0]);
  const std::string text = SearchText(
      std::string_view(static_cast<const char*>(bytes), bytes == nullptr ? 0 : static_cast<std::size_t>(length)));
  sqlite3_result_text64(context, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

constexpr std::string_view kAddMembers = "INSERT INTO member (volume, path, type, size, mtime, target) VALUES ";

// "(?,?,?,?,?,?),(?,?,?,?,?,?)..." for rows rows.
std::string RowsOfParameters(std::size_t rows) {
  std::string text;
  for (std::size_t i = 0; i < rows; ++i) text += i == 0 ? "(?,?,?,?,?,?)" : ",(?,?,?,?,?,?)";
  return text;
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
  if (sqlite3_create_function_v2(database.handle(), kSearchTextFunction, 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC,
                                 nullptr, SearchTextOfPath, nullptr, nullptr, nullptr) != SQLITE_OK) {
    return Fail();
  }
  const CopyOutcome copied = CopyLiveIndex(live_host_path, database);
  if (copied == CopyOutcome::kFailed) return Fail();
  if (copied == CopyOutcome::kNothingToCopy && !CreateSchema(database)) return Fail();
  if (!database.Execute(kTextMerging) || !database.Execute("BEGIN")) return Fail();
  // The members copied are in the text index already.
  Statement last(database, "SELECT coalesce(max(id), 0) FROM member");
  if (last.Next() != Statement::Step::kRow) return Fail();
  last_member_ = text_through_ = last.Integer(0);
  work_->add_member = std::make_unique<Statement>(database, std::string(kAddMembers) + RowsOfParameters(1));
  work_->add_members =
      std::make_unique<Statement>(database, std::string(kAddMembers) + RowsOfParameters(kMembersAStatement));
  return work_->add_member->ok() && work_->add_members->ok() ? true : Fail();
}

// The volume being read has a row of its own with no title until it ends.
bool IndexWork::OpenVolume() {
  if (open_volume_ != 0) return true;
  if (!work_->database.Execute("INSERT INTO volume (title, number, logged) VALUES (NULL, 0, 0)")) return Fail();
  open_volume_ = sqlite3_last_insert_rowid(work_->database.handle());
  hard_links_ = 0;
  return true;
}

static void BindMember(Statement& add, int first, int64_t volume, const handover::Member& member) {
  add.Bind(first, volume);
  add.BindBlob(first + 1, member.path);
  add.Bind(first + 2, std::string_view(reinterpret_cast<const char*>(&member.type), 1));
  add.Bind(first + 3, static_cast<int64_t>(member.size & INT64_MAX));
  if (member.mtime == handover::kNoTime) {
    add.BindNull(first + 4);
  } else {
    add.Bind(first + 4, member.mtime);
  }
  if (member.target.empty()) {
    add.BindNull(first + 5);
  } else {
    add.BindBlob(first + 5, member.target);
  }
}

bool IndexWork::Add(const handover::Member& member) {
  if (!OpenVolume()) return false;
  work_->pending.push_back(member);
  if (member.type == handover::MemberType::kHardLink) ++hard_links_;
  return work_->pending.size() < kMembersAStatement || AddPending();
}

// The members gathered go in together: one statement of many rows costs little
// more than one of a single row.
bool IndexWork::AddPending() {
  std::vector<handover::Member>& pending = work_->pending;
  Statement& many = *work_->add_members;
  Statement& one = *work_->add_member;
  const bool whole = pending.size() == kMembersAStatement;
  for (std::size_t i = 0; i < pending.size(); ++i) {
    Statement& add = whole ? many : one;
    BindMember(add, whole ? static_cast<int>(6 * i) + 1 : 1, open_volume_, pending[i]);
    if (!whole && !one.Run()) return Fail();
  }
  if (whole && !many.Run()) return Fail();
  if (!pending.empty()) last_member_ = sqlite3_last_insert_rowid(work_->database.handle());
  pending.clear();
  return last_member_ - text_through_ < static_cast<int64_t>(kMembersATextChunk) || IndexNewText();
}

// A volume's members leave the text index with the texts they were indexed by, as
// it holds no text of its own.
bool IndexWork::RemoveVolume(int64_t volume) {
  Database& database = work_->database;
  Statement forget(database,
                   "INSERT INTO member_text (member_text, rowid, text) "
                   "SELECT 'delete', id, vaultix_search_text(path) FROM member WHERE volume = ?1");
  Statement drop_members(database, "DELETE FROM member WHERE volume = ?1");
  Statement drop_volume(database, "DELETE FROM volume WHERE id = ?1");
  forget.Bind(1, volume);
  drop_members.Bind(1, volume);
  drop_volume.Bind(1, volume);
  return forget.Run() && drop_members.Run() && drop_volume.Run() ? true : Fail();
}

// The members added since the last time enter the text index together: one
// statement a chunk, as the text index writes what one statement gave it as a
// segment of its own. Member ids only grow: a volume replaced is always older than
// the one that replaces it.
bool IndexWork::IndexNewText() {
  if (last_member_ <= text_through_) return true;
  Statement index(work_->database,
                  "INSERT INTO member_text (rowid, text) SELECT id, vaultix_search_text(path) FROM member "
                  "WHERE id > ?1");
  index.Bind(1, text_through_);
  if (!index.Run()) return Fail();
  text_through_ = last_member_;
  return true;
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
  if (!OpenVolume() || !AddPending()) return false;
  bool found = false;
  const int64_t earlier =
      SingleInteger(work_->database, "SELECT id FROM volume WHERE title = ?1", end.title, found);
  if (found && !RemoveVolume(earlier)) return false;
  Statement name(work_->database, "UPDATE volume SET title = ?1, number = ?2, logged = ?3 WHERE id = ?4");
  name.BindBlob(1, end.title);
  name.Bind(2, static_cast<int64_t>(end.number));
  name.Bind(3, logged);
  name.Bind(4, open_volume_);
  if (!name.Run() || !SettleHardLinks(open_volume_) || !IndexNewText()) return Fail();
  open_volume_ = 0;
  ++volumes_ended_;
  return true;
}

bool IndexWork::Finish() {
  work_->pending.clear();
  // An unended volume's members leave again, those in the text index through it.
  if (open_volume_ != 0 && !(IndexNewText() && RemoveVolume(open_volume_))) return false;
  open_volume_ = 0;
  work_->add_member.reset();
  work_->add_members.reset();
  // Many segments of the text index are merged into one: a search then looks each
  // trigram up once instead of once a segment. A few cost a search little, and far
  // less than the merge, which writes the whole text index anew, costs the pass.
  Statement segments(work_->database, "SELECT count(DISTINCT segid) FROM member_text_idx");
  if (segments.Next() != Statement::Step::kRow) return Fail();
  const bool merge = segments.Integer(0) > kMostTextSegments;
  segments.Reset();
  if ((merge && !work_->database.Execute("INSERT INTO member_text (member_text) VALUES ('optimize')")) ||
      !work_->database.Execute("COMMIT")) {
    return Fail();
  }
  work_->database.Close();
  return true;
}

bool BuildIndexWork(const std::string& live_host_path, const std::string& work_host_path,
                    const handover::ByteSource& members, int64_t logged, uint32_t& volumes, std::string& error) {
  IndexWork work;
  bool built = work.Start(live_host_path, work_host_path);
  while (built) {
    const std::optional<handover::Item> item = handover::ReadItem(members);
    if (!item) break;
    built = item->member ? work.Add(*item->member) : work.EndVolume(*item->volume_end, logged);
  }
  built = built && work.Finish();
  volumes = work.volumes_ended();
  if (!built) error = work.error();
  return built;
}

namespace {

// Fills wanted from a file that may still grow: false only once the writer is done
// and the file holds no more.
bool FillFollowing(std::FILE* file, std::span<uint8_t> wanted, const std::function<bool()>& written_out) {
  bool done = false;
  for (std::size_t got = 0; got < wanted.size();) {
    const std::size_t read = std::fread(wanted.data() + got, 1, wanted.size() - got, file);
    got += read;
    if (got == wanted.size()) break;
    if (std::ferror(file) != 0 || (read == 0 && done)) return false;
    std::clearerr(file);
    // Seen done, the file is read once more: what was written last is there then.
    done = written_out();
    if (!done) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

}  // namespace

bool BuildIndexWorkFromFile(const std::string& live_host_path, const std::string& work_host_path,
                            const std::string& members_host_path, const std::function<bool()>& written_out,
                            int64_t logged, uint32_t& volumes, std::string& error) {
  const std::unique_ptr<std::FILE, decltype(&std::fclose)> file(std::fopen(members_host_path.c_str(), "rb"),
                                                                &std::fclose);
  if (file == nullptr) {
    error = "cannot read " + members_host_path;
    return false;
  }
  const handover::ByteSource source = [&file, &written_out](std::span<uint8_t> wanted) {
    return FillFollowing(file.get(), wanted, written_out);
  };
  return BuildIndexWork(live_host_path, work_host_path, source, logged, volumes, error);
}

}  // namespace index_store
