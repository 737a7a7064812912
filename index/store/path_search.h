// Reading a catalog's path index: the members that match the patterns and the
// filters, every member for an export, and what the index holds. Rows are handed
// over one at a time as the database gives them, so that memory stays the same
// however many match.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "index/store/database.h"
#include "index/store/pattern.h"

namespace index_store {

struct Filters {
  std::optional<char> type;           // 'f' (files and hard links), 'd' or 'l'
  std::optional<int64_t> newer_than;  // mtime after this, seconds since 1970
  std::optional<int64_t> older_than;  // mtime before this
  std::optional<int64_t> larger_than; // size above this, in bytes
};

// One member as the index holds it; the views last until the next row.
struct FoundMember {
  std::string_view path;
  char type = 'f';
  int64_t size = 0;
  std::optional<int64_t> mtime;
  std::string_view target;
  int64_t volume_number = 0;
  std::string_view volume_title;
};

struct IndexSummary {
  int64_t members = 0;
  int64_t volumes = 0;
  std::optional<int64_t> last_logged;
};

// false from the callback stops the reading.
using MemberVisitor = std::function<bool(const FoundMember&)>;

class PathIndexReader {
 public:
  // The index at host_path, read only. False, with a line that says why, for a file
  // that is no path index of this program or that the library cannot read.
  bool Open(const std::string& host_path, std::string& error);
  bool Find(const std::vector<Pattern>& patterns, const Filters& filters, const MemberVisitor& visit,
            std::string& error);
  bool Export(const MemberVisitor& visit, std::string& error);
  bool Summarise(IndexSummary& summary, std::string& error);

 private:
  Database database_;
};

}  // namespace index_store
