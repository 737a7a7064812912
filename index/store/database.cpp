#include "index/store/database.h"

#include <sqlite3.h>

#include <utility>

namespace index_store {

Database::Database(Database&& other) noexcept
    : handle_(std::exchange(other.handle_, nullptr)), open_error_(std::move(other.open_error_)) {}

Database& Database::operator=(Database&& other) noexcept {
  if (this != &other) {
    Close();
    handle_ = std::exchange(other.handle_, nullptr);
    open_error_ = std::move(other.open_error_);
  }
  return *this;
}

Database::~Database() { Close(); }

namespace {

bool OpenWith(const std::string& host_path, int flags, sqlite3*& handle, std::string& error) {
  const int status = sqlite3_open_v2(host_path.c_str(), &handle, flags | SQLITE_OPEN_NOMUTEX, nullptr);
  if (status == SQLITE_OK) {
    sqlite3_extended_result_codes(handle, 1);
    return true;
  }
  error = handle != nullptr ? sqlite3_errmsg(handle) : sqlite3_errstr(status);
  sqlite3_close(handle);
  handle = nullptr;
  return false;
}

}  // namespace

bool Database::OpenReadOnly(const std::string& host_path) {
  Close();
  return OpenWith(host_path, SQLITE_OPEN_READONLY, handle_, open_error_);
}

bool Database::OpenOrCreate(const std::string& host_path) {
  Close();
  return OpenWith(host_path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, handle_, open_error_);
}

void Database::Close() {
  if (handle_ != nullptr) sqlite3_close_v2(handle_);
  handle_ = nullptr;
}

bool Database::Execute(std::string_view sql) {
  const std::string text(sql);
  return handle_ != nullptr && sqlite3_exec(handle_, text.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

std::string Database::LastError() const { return handle_ != nullptr ? sqlite3_errmsg(handle_) : open_error_; }

Statement::Statement(Database& database, std::string_view sql) {
  if (database.handle() == nullptr) return;
  if (sqlite3_prepare_v2(database.handle(), sql.data(), static_cast<int>(sql.size()), &statement_, nullptr) !=
      SQLITE_OK) {
    sqlite3_finalize(statement_);
    statement_ = nullptr;
  }
}

Statement::~Statement() { sqlite3_finalize(statement_); }

void Statement::Bind(int parameter, int64_t value) { sqlite3_bind_int64(statement_, parameter, value); }

void Statement::Bind(int parameter, std::string_view text) {
  sqlite3_bind_text64(statement_, parameter, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

void Statement::BindBlob(int parameter, std::string_view bytes) {
  // An empty blob is still a blob, not NULL.
  sqlite3_bind_blob64(statement_, parameter, bytes.empty() ? "" : bytes.data(), bytes.size(), SQLITE_TRANSIENT);
}

void Statement::BindNull(int parameter) { sqlite3_bind_null(statement_, parameter); }

Statement::Step Statement::Next() {
  if (statement_ == nullptr) return Step::kError;
  switch (sqlite3_step(statement_)) {
    case SQLITE_ROW: return Step::kRow;
    case SQLITE_DONE: return Step::kDone;
    default: return Step::kError;
  }
}

bool Statement::Run() {
  Step step = Step::kRow;
  while ((step = Next()) == Step::kRow) {
  }
  Reset();
  return step == Step::kDone;
}

void Statement::Reset() {
  sqlite3_reset(statement_);
  sqlite3_clear_bindings(statement_);
}

int64_t Statement::Integer(int column) const { return sqlite3_column_int64(statement_, column); }

bool Statement::IsNull(int column) const { return sqlite3_column_type(statement_, column) == SQLITE_NULL; }

std::string_view Statement::Bytes(int column) const {
  const void* bytes = sqlite3_column_blob(statement_, column);
  const int length = sqlite3_column_bytes(statement_, column);
  return bytes == nullptr ? std::string_view() : std::string_view(static_cast<const char*>(bytes), static_cast<std::size_t>(length));
}

}  // namespace index_store
