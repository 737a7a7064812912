// The DBF converter on an export text (the input): a text it accepts becomes a
// table that reads back with the same fields, records and values.
#include <shapefil.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "companions/dbfconv/dbf_table.h"
#include "companions/dbfconv/export_text.h"
#include "fuzz/fuzz_drive.h"

namespace {

std::string_view TrimBlanks(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::string StoredForm(std::string value) {
  for (char& c : value) {
    if (c == '\0') c = ' ';
  }
  return std::string(TrimBlanks(value));
}

void CheckTable(const std::string& path, const dbfconv::ExportTable& table) {
  const DBFHandle dbf = DBFOpen(path.c_str(), "rb");
  fuzz::Require(dbf != nullptr);
  fuzz::Require(DBFGetFieldCount(dbf) == static_cast<int>(table.fields.size()));
  fuzz::Require(DBFGetRecordCount(dbf) == static_cast<int>(table.records.size()));
  for (std::size_t column = 0; column < table.fields.size(); ++column) {
    char name[12] = {};
    int width = 0;
    int decimals = 0;
    fuzz::Require(DBFGetFieldInfo(dbf, static_cast<int>(column), name, &width, &decimals) == FTString);
    fuzz::Require(name == table.fields[column].name);
    fuzz::Require(width == table.fields[column].width);
  }
  for (std::size_t row = 0; row < table.records.size(); ++row) {
    const auto& values = table.records[row];
    for (std::size_t column = 0; column < values.size(); ++column) {
      const char* stored = DBFReadStringAttribute(dbf, static_cast<int>(row), static_cast<int>(column));
      fuzz::Require(stored != nullptr);
      fuzz::Require(StoredForm(stored) == StoredForm(values[column]));
    }
  }
  DBFClose(dbf);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, std::size_t size) {
  const std::filesystem::path& drive = fuzz::FuzzDrive();
  dbfconv::ExportTable table;
  std::string error;
  if (!dbfconv::ParseExportText(fuzz::AsText(bytes, size), table, error)) {
    fuzz::Require(!error.empty());
    return 0;
  }
  fuzz::Require(!table.fields.empty());
  for (const auto& values : table.records) fuzz::Require(values.size() == table.fields.size());
  const std::string path = (drive / "TABLE.DBF").string();
  std::filesystem::remove(path);
  if (!dbfconv::WriteDbfTable(table, path, error)) {
    fuzz::Require(!error.empty() && !std::filesystem::exists(path));
    return 0;
  }
  CheckTable(path, table);
  return 0;
}
