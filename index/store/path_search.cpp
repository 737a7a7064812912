#include "index/store/path_search.h"

#include "index/store/path_text.h"
#include "index/store/schema.h"

namespace index_store {
namespace {

constexpr std::string_view kColumns =
    "SELECT m.path, m.type, m.size, m.mtime, m.target, v.number, v.title FROM ";
constexpr std::string_view kFilters =
    " JOIN volume v ON v.id = m.volume"
    " WHERE (?2 IS NULL OR m.type = ?2 OR (?2 = 'f' AND m.type = 'h'))"
    " AND (?3 IS NULL OR m.mtime > ?3) AND (?4 IS NULL OR m.mtime < ?4) AND (?5 IS NULL OR m.size > ?5)";

void BindOptional(Statement& statement, int parameter, const std::optional<int64_t>& value) {
  if (value) {
    statement.Bind(parameter, *value);
  } else {
    statement.BindNull(parameter);
  }
}

FoundMember MemberAt(const Statement& row) {
  FoundMember member;
  member.path = row.Bytes(0);
  const std::string_view type = row.Bytes(1);
  member.type = type.empty() ? '?' : type[0];
  member.size = row.Integer(2);
  if (!row.IsNull(3)) member.mtime = row.Integer(3);
  member.target = row.Bytes(4);
  member.volume_number = row.Integer(5);
  member.volume_title = row.Bytes(6);
  return member;
}

// Steps through the rows; only those whose search text the patterns match are visited.
bool VisitRows(Statement& rows, const std::vector<Pattern>& patterns, const MemberVisitor& visit, Database& database,
               std::string& error) {
  if (!rows.ok()) {
    error = database.LastError();
    return false;
  }
  Statement::Step step = Statement::Step::kRow;
  while ((step = rows.Next()) == Statement::Step::kRow) {
    const FoundMember member = MemberAt(rows);
    if (!patterns.empty() && !MatchesAll(patterns, SearchText(member.path))) continue;
    if (!visit(member)) return true;
  }
  if (step == Statement::Step::kDone) return true;
  error = database.LastError();
  return false;
}

}  // namespace

bool PathIndexReader::Open(const std::string& host_path, std::string& error) {
  if (!database_.OpenReadOnly(host_path)) {
    error = database_.LastError();
    return false;
  }
  return IsPathIndex(database_, error);
}

bool PathIndexReader::Find(const std::vector<Pattern>& patterns, const Filters& filters, const MemberVisitor& visit,
                           std::string& error) {
  const std::string query = TrigramQuery(RequiredTrigrams(patterns));
  const std::string sql = query.empty() ? std::string(kColumns) + "member m" + std::string(kFilters)
                                        : std::string(kColumns) + "member_text t JOIN member m ON m.id = t.rowid" +
                                              std::string(kFilters) + " AND t.member_text MATCH ?1";
  Statement rows(database_, sql);
  if (!query.empty()) rows.Bind(1, query);
  if (filters.type) {
    rows.Bind(2, std::string_view(&*filters.type, 1));
  } else {
    rows.BindNull(2);
  }
  BindOptional(rows, 3, filters.newer_than);
  BindOptional(rows, 4, filters.older_than);
  BindOptional(rows, 5, filters.larger_than);
  return VisitRows(rows, patterns, visit, database_, error);
}

bool PathIndexReader::Export(const MemberVisitor& visit, std::string& error) {
  Statement rows(database_, std::string(kColumns) + "member m JOIN volume v ON v.id = m.volume ORDER BY m.id");
  return VisitRows(rows, {}, visit, database_, error);
}

bool PathIndexReader::Summarise(IndexSummary& summary, std::string& error) {
  Statement count(database_, "SELECT (SELECT count(*) FROM member), count(*), max(logged) FROM volume");
  if (count.Next() != Statement::Step::kRow) {
    error = database_.LastError();
    return false;
  }
  summary.members = count.Integer(0);
  summary.volumes = count.Integer(1);
  if (!count.IsNull(2)) summary.last_logged = count.Integer(2);
  return true;
}

}  // namespace index_store
