#include "shell/index_request.h"

#include <charconv>
#include <ctime>
#include <limits>

namespace shell {
namespace {

using index_store::ParsePattern;

bool TakesValue(const std::string& option) {
  return option == "--catalog" || option == "--dir" || option == "--type" || option == "--newer" ||
         option == "--older" || option == "--larger";
}

std::optional<int> Number(std::string_view text) {
  int value = 0;
  const auto [end, problem] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (problem != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// The fields of "YYYY-MM-DD[ HH:MM[:SS]]" where each stands.
bool DateFields(std::string_view text, std::tm& fields) {
  if (text.size() != 10 && text.size() != 16 && text.size() != 19) return false;
  if (text[4] != '-' || text[7] != '-') return false;
  if (text.size() > 10 && ((text[10] != ' ' && text[10] != 'T') || text[13] != ':')) return false;
  if (text.size() == 19 && text[16] != ':') return false;
  const std::optional<int> year = Number(text.substr(0, 4)), month = Number(text.substr(5, 2)),
                           day = Number(text.substr(8, 2));
  const std::optional<int> hour = text.size() > 10 ? Number(text.substr(11, 2)) : 0;
  const std::optional<int> minute = text.size() > 10 ? Number(text.substr(14, 2)) : 0;
  const std::optional<int> second = text.size() > 16 ? Number(text.substr(17, 2)) : 0;
  if (!year || !month || !day || !hour || !minute || !second) return false;
  if (*month < 1 || *month > 12 || *day < 1 || *day > 31 || *hour > 23 || *minute > 59 || *second > 59) return false;
  fields.tm_year = *year - 1900;
  fields.tm_mon = *month - 1;
  fields.tm_mday = *day;
  fields.tm_hour = *hour;
  fields.tm_min = *minute;
  fields.tm_sec = *second;
  fields.tm_isdst = -1;
  return true;
}

std::string SetOption(IndexRequest& request, const std::string& option, const std::string& value) {
  if (option == "--catalog") {
    request.catalog = value;
  } else if (option == "--dir") {
    request.directory = value;
  } else if (option == "--type") {
    if (value != "f" && value != "d" && value != "l") return "--type takes f, d or l, not " + value;
    request.filters.type = value[0];
  } else if (option == "--larger") {
    request.filters.larger_than = ParseSize(value);
    if (!request.filters.larger_than) return "--larger takes a size such as 1500, 4k, 2M or 1G, not " + value;
  } else {
    const std::optional<int64_t> date = ParseDate(value);
    if (!date) return option + " takes a date such as 2024-03-31 or \"2024-03-31 14:30\", not " + value;
    (option == "--newer" ? request.filters.newer_than : request.filters.older_than) = date;
  }
  return {};
}

std::string SetFlag(IndexRequest& request, const std::string& option) {
  if (option == "--json") {
    request.form = OutputForm::kJson;
  } else if (option == "--tsv" && request.action == IndexAction::kFind) {
    request.form = OutputForm::kTsv;
  } else if (option == "--csv" && request.action == IndexAction::kExport) {
    request.form = OutputForm::kCsv;
  } else {
    return "unknown option " + option;
  }
  return {};
}

// The words after the first: options, their values and (for --find) patterns.
std::string ReadWords(IndexRequest& request, const std::vector<std::string>& words) {
  bool options_end = false;
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::string& word = words[i];
    if (!options_end && word == "--") {
      options_end = true;
    } else if (!options_end && TakesValue(word)) {
      if (i + 1 >= words.size()) return word + " needs a value";
      if (std::string problem = SetOption(request, word, words[++i]); !problem.empty()) return problem;
    } else if (!options_end && word.starts_with("-")) {
      if (std::string problem = SetFlag(request, word); !problem.empty()) return problem;
    } else if (request.action == IndexAction::kFind) {
      request.patterns.push_back(ParsePattern(word));
    } else if (request.action == IndexAction::kExport && request.catalog.empty()) {
      request.catalog = word;
    } else {
      return "unexpected word " + word;
    }
  }
  return {};
}

std::string Check(const IndexRequest& request) {
  if (request.action == IndexAction::kFind && request.patterns.empty()) return "--find needs a pattern";
  if (request.action == IndexAction::kExport && request.catalog.empty()) return "--export needs a catalog name";
  if (request.action == IndexAction::kExport && request.form == OutputForm::kLines) return "--export needs --csv or --json";
  return {};
}

}  // namespace

bool IsIndexCommand(const std::vector<std::string>& arguments) {
  return !arguments.empty() &&
         (arguments[0] == "--find" || arguments[0] == "--catalogs" || arguments[0] == "--export");
}

ParsedIndexRequest ParseIndexRequest(const std::vector<std::string>& arguments) {
  ParsedIndexRequest parsed;
  IndexRequest& request = parsed.request;
  const std::string& first = arguments.at(0);
  request.action = first == "--find" ? IndexAction::kFind
                   : first == "--catalogs" ? IndexAction::kCatalogs
                                           : IndexAction::kExport;
  parsed.error = ReadWords(request, std::vector<std::string>(arguments.begin() + 1, arguments.end()));
  if (parsed.error.empty()) parsed.error = Check(request);
  return parsed;
}

std::optional<int64_t> ParseDate(std::string_view text) {
  std::tm fields{};
  if (!DateFields(text, fields)) return std::nullopt;
  const std::time_t time = std::mktime(&fields);
  if (time == static_cast<std::time_t>(-1) && fields.tm_year != 69) return std::nullopt;
  return static_cast<int64_t>(time);
}

std::optional<int64_t> ParseSize(std::string_view text) {
  int64_t unit = 1;
  if (!text.empty()) {
    switch (text.back()) {
      case 'k': case 'K': unit = int64_t{1} << 10; break;
      case 'M': unit = int64_t{1} << 20; break;
      case 'G': unit = int64_t{1} << 30; break;
      default: break;
    }
  }
  if (unit != 1) text.remove_suffix(1);
  int64_t value = 0;
  const auto [end, problem] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || problem != std::errc() || end != text.data() + text.size() || value < 0) return std::nullopt;
  if (value > std::numeric_limits<int64_t>::max() / unit) return std::nullopt;
  return value * unit;
}

}  // namespace shell
