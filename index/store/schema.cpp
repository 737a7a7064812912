#include "index/store/schema.h"

namespace index_store {
namespace {

// "VXPI" as a number, and the layout's version.
constexpr int64_t kApplicationId = 0x56585049;
constexpr int64_t kLayoutVersion = 1;

constexpr std::string_view kTables = R"(
  CREATE TABLE volume (
    id     INTEGER PRIMARY KEY,
    title  BLOB UNIQUE,
    number INTEGER NOT NULL,
    logged INTEGER NOT NULL
  );
  CREATE TABLE member (
    id     INTEGER PRIMARY KEY,
    volume INTEGER NOT NULL REFERENCES volume(id),
    path   BLOB NOT NULL,
    type   TEXT NOT NULL CHECK (type IN ('f', 'd', 'l', 'h')),
    size   INTEGER NOT NULL,
    mtime  INTEGER,
    target BLOB
  );
  CREATE VIRTUAL TABLE member_text USING fts5(text, content='', detail=none, columnsize=0, tokenize='trigram case_sensitive 0');
  PRAGMA application_id = 1448628297;
  PRAGMA user_version = 1;
)";

int64_t PragmaValue(Database& database, std::string_view pragma) {
  Statement statement(database, pragma);
  return statement.Next() == Statement::Step::kRow ? statement.Integer(0) : -1;
}

}  // namespace

bool CreateSchema(Database& database) { return database.Execute(kTables); }

bool IsPathIndex(Database& database, std::string& error) {
  const int64_t application = PragmaValue(database, "PRAGMA application_id");
  if (application < 0) {
    error = database.LastError();
    return false;
  }
  if (application != kApplicationId) {
    error = "not a path index of this program";
    return false;
  }
  if (PragmaValue(database, "PRAGMA user_version") != kLayoutVersion) {
    error = "a path index of another layout";
    return false;
  }
  return true;
}

}  // namespace index_store
