// TAPE.EXE on a tape of one archive (the input), read from memory: the members'
// headers, the volume label, and the listing of every file, whose lines never hold
// a control character and keep the name and size in their columns.
#include <archive.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "companions/tape/archive_listing.h"
#include "companions/tape/command_line.h"
#include "companions/tape/search.h"
#include "companions/tape/volume_label.h"
#include "fuzz/fuzz_drive.h"

namespace {

bool ListArchive(std::span<const uint8_t> bytes, tape::Volume& volume) {
  std::unique_ptr<archive, decltype(&archive_read_free)> reader(tape::NewArchiveReader(), &archive_read_free);
  if (archive_read_open_memory(reader.get(), bytes.data(), bytes.size()) != ARCHIVE_OK) return false;
  std::string error;
  if (!tape::ListFiles(reader.get(), volume, error)) {
    fuzz::Require(!error.empty());
    return false;
  }
  volume.title = tape::SearchLabel(bytes).label.value_or("FUZZ.TAR");
  return true;
}

// The lines the search writes for the volume, without their CR LF.
std::vector<std::string> SearchLines(const tape::Volume& volume, const tape::SearchRequest& request) {
  char* text = nullptr;
  std::size_t length = 0;
  std::FILE* output = open_memstream(&text, &length);
  fuzz::Require(output != nullptr);
  fuzz::Require(tape::WriteSearchLines(volume, request, output));
  std::fclose(output);
  const std::string written(text, length);
  std::free(text);
  std::vector<std::string> lines;
  for (std::size_t start = 0; start < written.size();) {
    const std::size_t end = written.find("\r\n", start);
    fuzz::Require(end != std::string::npos);
    lines.push_back(written.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

void CheckLine(const std::string& line) {
  for (const char c : line) fuzz::Require(static_cast<uint8_t>(c) >= 0x20 && c != 0x7F);
  fuzz::Require(line.size() <= 255);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, std::size_t size) {
  static const bool started = [] {
    if (std::setlocale(LC_CTYPE, "C.UTF-8") == nullptr) std::setlocale(LC_CTYPE, "");
    return true;
  }();
  (void)started;
  tape::Volume volume;
  if (!ListArchive(std::span(bytes, size), volume)) return 0;
  static const tape::ParsedCommand every_file = tape::ParseCommandLine({"search", "*.*", "/s"});
  fuzz::Require(every_file.error.empty());
  const std::vector<std::string> lines = SearchLines(volume, every_file.request);
  fuzz::Require(lines.size() == volume.file_count + 1);
  fuzz::Require(lines[0].starts_with("Volume title: "));
  for (const std::string& line : lines) CheckLine(line);
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    fuzz::Require(line.size() >= 26 && line[12] == ' ');
    const std::string size_column = line.substr(13, 13);
    fuzz::Require(size_column.find_first_not_of(" 0123456789,") == std::string::npos);
    fuzz::Require(size_column.back() != ' ');
  }
  return 0;
}
