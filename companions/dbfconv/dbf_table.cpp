#include "companions/dbfconv/dbf_table.h"

#include <shapefil.h>

#include <cstdio>
#include <ctime>

namespace dbfconv {
namespace {

// The library gives every table the extension ".dbf"; a work name that already
// ends in it is kept as it is.
std::string WorkPathFor(const std::string& host_path) { return host_path + ".part.dbf"; }

// Values are code page 437 bytes as the text held them; a NUL would end the value.
std::string StoredValue(std::string value) {
  for (char& c : value) {
    if (c == '\0') c = ' ';
  }
  return value;
}

void StampToday(DBFHandle dbf) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  DBFSetLastModifiedDate(dbf, local.tm_year, local.tm_mon + 1, local.tm_mday);
}

bool FillTable(DBFHandle dbf, const ExportTable& table, std::string& error) {
  for (const Field& field : table.fields) {
    if (DBFAddField(dbf, field.name.c_str(), FTString, field.width, 0) < 0) {
      error = "cannot add the field " + field.name;
      return false;
    }
  }
  StampToday(dbf);
  for (std::size_t row = 0; row < table.records.size(); ++row) {
    const auto& values = table.records[row];
    for (std::size_t column = 0; column < values.size(); ++column) {
      if (!DBFWriteStringAttribute(dbf, static_cast<int>(row), static_cast<int>(column),
                                   StoredValue(values[column]).c_str())) {
        error = "cannot write record " + std::to_string(row + 1);
        return false;
      }
    }
  }
  return true;
}

// The library reports a failed write only through its own messages: read the
// table back to see that it is whole.
bool TableIsWhole(const std::string& path, const ExportTable& table) {
  const DBFHandle dbf = DBFOpen(path.c_str(), "rb");
  if (dbf == nullptr) return false;
  const bool whole = DBFGetRecordCount(dbf) == static_cast<int>(table.records.size()) &&
                     DBFGetFieldCount(dbf) == static_cast<int>(table.fields.size());
  DBFClose(dbf);
  return whole;
}

}  // namespace

bool WriteDbfTable(const ExportTable& table, const std::string& host_path, std::string& error) {
  const std::string work_path = WorkPathFor(host_path);
  const DBFHandle dbf = DBFCreateEx(work_path.c_str(), "LDID/1");
  if (dbf == nullptr) {
    error = "cannot create " + host_path;
    return false;
  }
  const bool filled = FillTable(dbf, table, error);
  DBFClose(dbf);
  if (filled && !TableIsWhole(work_path, table)) error = "cannot write " + host_path;
  if (!error.empty() || std::rename(work_path.c_str(), host_path.c_str()) != 0) {
    if (error.empty()) error = "cannot name the table " + host_path;
    std::remove(work_path.c_str());
    return false;
  }
  return true;
}

}  // namespace dbfconv
