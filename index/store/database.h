// An SQLite database and its statements, owned as values: the connection closes and
// each statement is finalised when its owner goes. Every value reaches a statement
// through a bound parameter, never through the statement's text.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace index_store {

class Database {
 public:
  Database() = default;
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;
  Database(Database&& other) noexcept;
  Database& operator=(Database&& other) noexcept;
  ~Database();

  // An existing database, read only; or one made when missing, read and written.
  bool OpenReadOnly(const std::string& host_path);
  bool OpenOrCreate(const std::string& host_path);
  bool IsOpen() const { return handle_ != nullptr; }
  void Close();

  // Statements without parameters, one after the other.
  bool Execute(std::string_view sql);
  // The library's last message on this connection, or why it would not open.
  std::string LastError() const;
  sqlite3* handle() const { return handle_; }

 private:
  sqlite3* handle_ = nullptr;
  std::string open_error_;
};

class Statement {
 public:
  Statement(Database& database, std::string_view sql);
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  ~Statement();

  bool ok() const { return statement_ != nullptr; }
  // Parameters count from 1; they stay bound until Reset clears them.
  void Bind(int parameter, int64_t value);
  void Bind(int parameter, std::string_view text);
  void BindBlob(int parameter, std::string_view bytes);
  void BindNull(int parameter);

  enum class Step { kRow, kDone, kError };
  Step Next();
  // One run to its end, then ready for new parameters; false on an error.
  bool Run();
  void Reset();

  int64_t Integer(int column) const;
  bool IsNull(int column) const;
  // A column's bytes, valid until the next step.
  std::string_view Bytes(int column) const;

 private:
  sqlite3_stmt* statement_ = nullptr;
};

}  // namespace index_store
