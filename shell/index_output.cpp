#include "shell/index_output.h"

#include <ctime>

#include "index/store/path_text.h"

namespace shell {
namespace {

using index_store::Printable;

std::string CsvField(std::string_view text) {
  std::string field = "\"";
  for (const char c : text) field += c == '"' ? std::string("\"\"") : std::string(1, c);
  return field + "\"";
}

std::string OptionalNumber(const std::optional<int64_t>& value, std::string_view none) {
  return value ? std::to_string(*value) : std::string(none);
}

std::string TimeText(const std::optional<int64_t>& mtime, bool iso, std::string_view none) {
  return mtime ? LocalTime(*mtime, iso) : std::string(none);
}

std::string ReaderLine(const FoundLine& line) {
  std::string text = Printable(line.path) + "  " + std::to_string(line.size) + "  " +
                     TimeText(line.mtime, false, "-") + "  " + std::string(line.catalog);
  text += line.volume_number ? " volume " + std::to_string(*line.volume_number) + " (" : " (";
  text += Printable(line.title) + ")";
  if (!line.description.empty()) text += "  " + Printable(line.description);
  return text;
}

std::string TsvLine(const FoundLine& line) {
  return Printable(line.path) + '\t' + line.type + '\t' + std::to_string(line.size) + '\t' +
         TimeText(line.mtime, false, "") + '\t' + OptionalNumber(line.volume_number, "") + '\t' +
         Printable(line.title) + '\t' + std::string(line.catalog) + '\t' + Printable(line.description) + '\t' +
         Printable(line.target);
}

std::string JsonLine(const FoundLine& line) {
  std::string text = "{\"path\":" + JsonString(Printable(line.path)) + ",\"type\":\"" + line.type +
                     "\",\"size\":" + std::to_string(line.size) + ",\"mtime\":" +
                     (line.mtime ? JsonString(LocalTime(*line.mtime, true)) : "null") +
                     ",\"volume\":" + OptionalNumber(line.volume_number, "null") +
                     ",\"title\":" + JsonString(Printable(line.title)) +
                     ",\"catalog\":" + JsonString(Printable(line.catalog));
  if (!line.description.empty()) text += ",\"description\":" + JsonString(Printable(line.description));
  if (!line.target.empty()) text += ",\"target\":" + JsonString(Printable(line.target));
  return text + "}";
}

std::string CsvLine(const FoundLine& line) {
  return CsvField(Printable(line.path)) + ',' + line.type + ',' + std::to_string(line.size) + ',' +
         TimeText(line.mtime, true, "") + ',' + CsvField(Printable(line.target)) + ',' +
         OptionalNumber(line.volume_number, "") + ',' + CsvField(Printable(line.title));
}

}  // namespace

std::string FoundText(const FoundLine& line, OutputForm form) {
  switch (form) {
    case OutputForm::kTsv: return TsvLine(line) + "\n";
    case OutputForm::kJson: return JsonLine(line) + "\n";
    case OutputForm::kCsv: return CsvLine(line) + "\n";
    case OutputForm::kLines: break;
  }
  return ReaderLine(line) + "\n";
}

std::string CsvHeader() { return "path,type,size,mtime,target,volume,title\n"; }

std::string LocalTime(int64_t seconds, bool iso) {
  const auto time = static_cast<std::time_t>(seconds);
  std::tm fields{};
  if (localtime_r(&time, &fields) == nullptr) return std::to_string(seconds);
  char text[32];
  const std::size_t length = std::strftime(text, sizeof text, iso ? "%Y-%m-%dT%H:%M:%S" : "%Y-%m-%d %H:%M", &fields);
  return std::string(text, length);
}

std::string JsonString(std::string_view text) {
  std::string quoted = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') quoted += '\\';
    quoted += c;
  }
  return quoted + "\"";
}

}  // namespace shell
