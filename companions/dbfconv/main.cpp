// DBFCONV.EXE TEXTFILE DBFFILE: turns an export text file into a dBASE III table.
// Both are DOS paths, relative to the DOS current directory.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "companions/dbfconv/dbf_table.h"
#include "companions/dbfconv/export_text.h"
#include "companions/terminal_text/printable_text.h"
#include "machine/dos/files.h"

namespace {

// Messages carry text from outside: the paths given and names from the export text.
int Fail(const std::string& message) {
  std::fprintf(stderr, "DBFCONV: %s\n", companions::PrintableHostText(message).c_str());
  return 1;
}

bool ReadWholeFile(const std::string& host_path, std::string& text) {
  std::ifstream file(host_path, std::ios::binary);
  if (!file) return false;
  text.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  return !file.bad();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return Fail("usage: DBFCONV TEXTFILE DBFFILE");
  machine::dos::ResetDrives();
  const auto text_path = machine::dos::HostPath(argv[1]);
  const auto table_path = machine::dos::HostPath(argv[2]);
  if (!text_path.ok()) return Fail(std::string("bad path ") + argv[1]);
  if (!table_path.ok()) return Fail(std::string("bad path ") + argv[2]);

  std::string text;
  if (!ReadWholeFile(text_path.value, text)) return Fail(std::string("cannot read ") + argv[1]);
  dbfconv::ExportTable table;
  std::string error;
  if (!dbfconv::ParseExportText(text, table, error)) return Fail(std::string(argv[1]) + ": " + error);
  if (!dbfconv::WriteDbfTable(table, table_path.value, error)) return Fail(error);
  return 0;
}
