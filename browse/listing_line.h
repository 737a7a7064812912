// The fixed-column text form of a catalog record, in the variants of the listing
// files, the search result, the printed report and the export text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "catalog/records.h"

namespace browse {

// The text followed by blanks up to width; a longer text comes back unchanged.
std::string PadRight(std::string_view text, int width);
// Blanks in front up to width; a longer text comes back unchanged.
std::string PadLeft(std::string_view text, int width);
// The decimal text of size padded on the right to width.
std::string FormatSize(int32_t size, int width);

struct ListingColumns {
  char separator;
  bool right_aligned;   // name and size right-aligned (the printed report)
  int size_width;
  std::size_t title_room;  // characters of the title shown; npos for all
};

constexpr ListingColumns kReportColumns{'\xBA', false, 9, 23};      // VAULTIX.TXT, TAPECAT.TXT
constexpr ListingColumns kSearchColumns{'\xBA', false, 7, std::string_view::npos};  // TAPESCH.TXT
constexpr ListingColumns kPrinterColumns{'|', true, 7, 26};
constexpr ListingColumns kExportColumns{' ', false, 9, 23};

// name (12), size, description (32), the first characters of the volume title.
std::string ListingLine(const catalog::CatalogRecord& record, std::string_view title,
                        const ListingColumns& columns = kReportColumns);

// The record's line of the export text: its export listing line with every CR, LF
// and Ctrl-Z written as a blank, so that a name, description or title holding one
// neither splits the line nor ends the converter's input early.
std::string ExportLine(const catalog::CatalogRecord& record, std::string_view title);

}  // namespace browse
