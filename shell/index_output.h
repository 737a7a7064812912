// How the path index's commands write what they found: one line per member, as text
// for a reader (the default), tab-separated fields, a JSON object, or CSV. Every
// text field is UTF-8 with its control characters and invalid bytes escaped
// (index_store::Printable), so no output line ever carries a raw control character.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "shell/index_request.h"

namespace shell {

// One member found: from a path index, or (without one) a catalog record, whose
// name stands for the path and which has no time, type or volume number.
struct FoundLine {
  std::string_view path;            // bytes as stored
  char type = 'f';
  int64_t size = 0;
  std::optional<int64_t> mtime;
  std::optional<int64_t> volume_number;
  std::string_view title;           // UTF-8 (or bytes) of the path index
  std::string_view catalog;
  std::string_view description;     // UTF-8, empty when none
  std::string_view target;
};

// The line for the form, ended by "\n". kLines: "PATH  SIZE  DATE TIME  CATALOG
// volume N (TITLE)  DESCRIPTION"; kTsv: path, type, size, date and time, volume
// number, title, catalog, description, target; kJson: an object of those keys; kCsv
// (an export): path, type, size, mtime, target, volume, title.
std::string FoundText(const FoundLine& line, OutputForm form);
// The header line of a CSV export.
std::string CsvHeader();

// Local time as "2023-07-04 15:07" ("T" between date and time, seconds added, in JSON).
std::string LocalTime(int64_t seconds, bool iso);

// A JSON string of UTF-8 text (quotes and backslashes escaped).
std::string JsonString(std::string_view text);

}  // namespace shell
