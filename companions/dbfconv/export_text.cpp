#include "companions/dbfconv/export_text.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace dbfconv {
namespace {

constexpr std::size_t kNameColumns = 11;
constexpr std::size_t kMaxFieldName = 10;
constexpr int kMaxCharacterWidth = 254;

// CR LF, LF or CR ends a line; an end-of-file mark (Ctrl-Z) ends the text.
std::vector<std::string_view> SplitLines(std::string_view text) {
  text = text.substr(0, text.find('\x1A'));
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t end = text.find_first_of("\r\n");
    lines.push_back(text.substr(0, end));
    if (end == std::string_view::npos) break;
    const std::size_t next = text.compare(end, 2, "\r\n") == 0 ? end + 2 : end + 1;
    text.remove_prefix(next);
  }
  return lines;
}

std::string_view Trim(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

bool ParseNumber(std::string_view text, int& number) {
  text = Trim(text);
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), number);
  return !text.empty() && ec == std::errc() && end == text.data() + text.size() && number >= 0;
}

bool IsFieldName(std::string_view name) {
  return !name.empty() && name.size() <= kMaxFieldName &&
         std::all_of(name.begin(), name.end(), [](char c) { return std::isalnum(static_cast<uint8_t>(c)) || c == '_'; });
}

// "NAME       C 12 0"
std::string ParseField(std::string_view line, Field& field) {
  if (line.size() < kNameColumns + 6 || line[kNameColumns + 1] != ' ' || line[kNameColumns + 4] != ' ') {
    return "not a field line";
  }
  field.name = std::string(Trim(line.substr(0, kNameColumns)));
  field.type = static_cast<char>(std::toupper(static_cast<uint8_t>(line[kNameColumns])));
  if (!IsFieldName(field.name)) return "bad field name \"" + field.name + "\"";
  if (field.type != 'C') return std::string("field type ") + field.type + " is not a character field";
  if (!ParseNumber(line.substr(kNameColumns + 2, 2), field.width) || field.width < 1 ||
      field.width > kMaxCharacterWidth) {
    return "bad field width";
  }
  if (!ParseNumber(line.substr(kNameColumns + 5), field.decimals) || field.decimals != 0) {
    return "bad number of decimals";
  }
  return {};
}

bool IsDecimalNumber(std::string_view text) {
  if (!text.empty() && text.front() == '-') text.remove_prefix(1);
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The end of the value that starts at offset. A number too long for its column is
// written whole and pushes the rest of the line to the right (the catalog program
// writes a size of ten digits into the nine columns of SIZE that way): such a value
// runs on up to the next blank, and its field widens to hold it.
std::size_t ValueEnd(std::string_view line, std::size_t offset, std::size_t width) {
  const std::size_t end = offset + width;
  if (end >= line.size() || line[end] == ' ') return end;
  const std::size_t run_on = std::min(line.find(' ', end), line.size());
  return IsDecimalNumber(line.substr(offset, run_on - offset)) ? run_on : end;
}

// Reads a line at the declared widths of the field list, so that a value running
// past its column moves only the later columns of its own line.
std::string ParseRecord(std::string_view line, const std::vector<Field>& fields, std::vector<std::string>& values) {
  std::size_t offset = 0;
  for (const Field& field : fields) {
    const bool last = &field == &fields.back();
    const std::size_t width = static_cast<std::size_t>(field.width);
    const std::size_t end = last ? offset + width : ValueEnd(line, offset, width);
    const std::string_view value = offset < line.size() ? line.substr(offset, end - offset) : std::string_view();
    values.emplace_back(value.substr(0, value.find_last_not_of(' ') + 1));
    offset = end;
    if (offset < line.size() && !last && line[offset] != ' ') {
      return "no blank after field " + field.name;
    }
    ++offset;
  }
  if (line.size() + 1 > offset) return "line longer than a record";
  return {};
}

// A field of the table is as wide as the widest value of any line.
std::string WidenFields(const std::vector<std::string>& values, std::vector<Field>& fields) {
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const int width = static_cast<int>(values[i].size());
    if (width > kMaxCharacterWidth) return "value too long for field " + fields[i].name;
    fields[i].width = std::max(fields[i].width, width);
  }
  return {};
}

}  // namespace

bool ParseExportText(std::string_view text, ExportTable& table, std::string& error) {
  const std::vector<std::string_view> lines = SplitLines(text);
  std::size_t number = 0;
  for (; number < lines.size() && Trim(lines[number]) != "STOP"; ++number) {
    Field field;
    error = ParseField(lines[number], field);
    if (!error.empty()) {
      error = "line " + std::to_string(number + 1) + ": " + error;
      return false;
    }
    table.fields.push_back(std::move(field));
  }
  if (number == lines.size()) {
    error = "no STOP line ends the field list";
    return false;
  }
  if (table.fields.empty()) {
    error = "the field list is empty";
    return false;
  }
  const std::vector<Field> declared = table.fields;
  for (++number; number < lines.size(); ++number) {
    std::vector<std::string> values;
    error = ParseRecord(lines[number], declared, values);
    if (error.empty()) error = WidenFields(values, table.fields);
    if (!error.empty()) {
      error = "line " + std::to_string(number + 1) + ": " + error;
      return false;
    }
    table.records.push_back(std::move(values));
  }
  return true;
}

}  // namespace dbfconv
