// The export text file the converter reads: a field list of lines
// "NAME       C 12 0" (name in 11 columns, type letter, blank, width in 2 columns,
// blank, decimals) ended by "STOP", then one line per record with the fields at
// their widths and one blank between them. A line may end early; the fields it
// does not reach are blank.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace dbfconv {

struct Field {
  std::string name;  // at most 10 characters
  char type = 'C';   // only character fields are written
  int width = 0;
  int decimals = 0;
};

struct ExportTable {
  std::vector<Field> fields;  // each as wide as the field list says or its widest value
  std::vector<std::vector<std::string>> records;  // values without trailing blanks
};

// Parses the whole text. On failure, error tells the line and the fault.
bool ParseExportText(std::string_view text, ExportTable& table, std::string& error);

}  // namespace dbfconv
