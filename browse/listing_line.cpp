#include "browse/listing_line.h"

namespace browse {

namespace {
constexpr int kNameWidth = 12;
constexpr int kDescriptionWidth = 32;
}  // namespace

std::string PadRight(std::string_view text, int width) {
  std::string padded(text);
  if (static_cast<int>(padded.size()) < width) padded.append(width - padded.size(), ' ');
  return padded;
}

std::string PadLeft(std::string_view text, int width) {
  std::string padded(text);
  if (static_cast<int>(padded.size()) < width) padded.insert(0, width - padded.size(), ' ');
  return padded;
}

std::string FormatSize(int32_t size, int width) { return PadRight(std::to_string(size), width); }

std::string ListingLine(const catalog::CatalogRecord& record, std::string_view title,
                        const ListingColumns& columns) {
  const std::string size = std::to_string(record.size);
  std::string line = columns.right_aligned ? PadLeft(record.name, kNameWidth)
                                           : PadRight(record.name, kNameWidth);
  line += columns.separator;
  line += columns.right_aligned ? PadLeft(size, columns.size_width)
                                : FormatSize(record.size, columns.size_width);
  line += columns.separator;
  line += PadRight(record.description, kDescriptionWidth);
  line += columns.separator;
  line += title.substr(0, columns.title_room);
  return line;
}

std::string ExportLine(const catalog::CatalogRecord& record, std::string_view title) {
  std::string line = ListingLine(record, title, kExportColumns);
  for (char& c : line) {
    if (c == '\r' || c == '\n' || c == '\x1A') c = ' ';
  }
  return line;
}

}  // namespace browse
