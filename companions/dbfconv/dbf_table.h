// Writes an export table as a dBASE III file of character fields, marked as code
// page 437. The table appears under its name only when it is complete.
#pragma once

#include <string>

#include "companions/dbfconv/export_text.h"

namespace dbfconv {

bool WriteDbfTable(const ExportTable& table, const std::string& host_path, std::string& error);

}  // namespace dbfconv
