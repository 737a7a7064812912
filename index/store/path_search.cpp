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

// How many rows hold a trigram: counted below kSample, else told from where its
// kSample-th row lies among all the rows. The rows of a directory lie side by
// side, though: first rows that lie far closer together than the first lies from
// the start tell of a trigram held by one part of the tape, whose rows are then
// told from how closely they lie over the range from its first row to its last.
constexpr int64_t kSample = 256;
constexpr int64_t kClustered = 4;
constexpr std::size_t kTrigramsAsked = 3;

struct TrigramSample {
  Statement first_rows;
  Statement last_row;
};

double RowsOfTrigram(TrigramSample& sample, const std::string& trigram, int64_t last_row) {
  const std::string query = TrigramQuery({trigram});
  sample.first_rows.Bind(1, query);
  int64_t rows = 0;
  int64_t first = 0;
  int64_t sampled = 0;
  while (rows < kSample && sample.first_rows.Next() == Statement::Step::kRow) {
    sampled = sample.first_rows.Integer(0);
    if (rows++ == 0) first = sampled;
  }
  sample.first_rows.Reset();
  if (rows < kSample) return static_cast<double>(rows);
  if (first <= kClustered * (sampled - first)) {
    return static_cast<double>(kSample) * static_cast<double>(last_row) / static_cast<double>(sampled);
  }
  sample.last_row.Bind(1, query);
  const int64_t last = sample.last_row.Next() == Statement::Step::kRow ? sample.last_row.Integer(0) : sampled;
  sample.last_row.Reset();
  return static_cast<double>(kSample - 1) * static_cast<double>(last - first + 1) /
         static_cast<double>(sampled - first);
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
  TrigramSample sample{
      Statement(database, "SELECT rowid FROM member_text WHERE member_text MATCH ?1 LIMIT 256"),
      Statement(database, "SELECT rowid FROM member_text WHERE member_text MATCH ?1 ORDER BY rowid DESC LIMIT 1")};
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
