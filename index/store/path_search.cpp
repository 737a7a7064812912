#include "index/store/path_search.h"

#include <algorithm>
#include <utility>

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

// How many rows hold a trigram, told from where the text index's 256th row for it
// lies among all the rows (their ids are in order): exact below 256, an estimate
// above, for the price of reading 256 entries however common the trigram is.
constexpr int64_t kSample = 256;
constexpr std::size_t kTrigramsAsked = 3;

// One statement serves every trigram of a search: the first kSample rows of each.
double RowsOfTrigram(Statement& sample, const std::string& trigram, int64_t last_row) {
  sample.Bind(1, TrigramQuery({trigram}));
  int64_t rows = 0;
  int64_t last_rowid = 0;
  while (rows < kSample && sample.Next() == Statement::Step::kRow) {
    ++rows;
    last_rowid = sample.Integer(0);
  }
  sample.Reset();
  if (rows < kSample) return static_cast<double>(rows);
  return static_cast<double>(kSample) * static_cast<double>(last_row) / static_cast<double>(last_rowid);
}

// The trigrams of the patterns worth asking the text index for, the rarest first.
// Each candidate row costs a page of the member table to read; a trigram's entries
// take about a page each kEntriesAPage rows. A further trigram is asked for while
// the candidates it rules out outnumber the pages of its entries; the patterns
// decide in the end anyway. Nothing when a trigram is held by no row.
constexpr double kEntriesAPage = 2000;

std::optional<std::vector<std::string>> RarestTrigrams(Database& database, const std::vector<Pattern>& patterns) {
  std::vector<std::string> trigrams = RequiredTrigrams(patterns);
  if (trigrams.empty()) return trigrams;
  Statement last(database, "SELECT max(id) FROM member");
  const int64_t last_row = last.Next() == Statement::Step::kRow ? std::max<int64_t>(last.Integer(0), 1) : 1;
  Statement sample(database, "SELECT rowid FROM member_text WHERE member_text MATCH ?1 LIMIT 256");
  std::vector<std::pair<double, std::string>> counted;
  for (std::string& trigram : trigrams) {
    const double rows = RowsOfTrigram(sample, trigram, last_row);
    if (rows == 0) return std::nullopt;
    counted.emplace_back(rows, std::move(trigram));
  }
  std::sort(counted.begin(), counted.end());
  std::vector<std::string> rarest;
  double candidates = counted.front().first;
  for (const auto& [rows, trigram] : counted) {
    const double share = std::min(rows / static_cast<double>(last_row), 1.0);
    if (!rarest.empty() && (rarest.size() == kTrigramsAsked || candidates * (1 - share) <= rows / kEntriesAPage)) {
      break;
    }
    if (!rarest.empty()) candidates *= share;
    rarest.push_back(trigram);
  }
  return rarest;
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
  const std::optional<std::vector<std::string>> trigrams = RarestTrigrams(database_, patterns);
  if (!trigrams) return true;
  const std::string query = TrigramQuery(*trigrams);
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
