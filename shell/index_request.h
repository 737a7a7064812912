// The command line of the path index's commands, which answer on the standard
// streams without a screen:
//   vaultix --find PATTERN... [--catalog NAME] [--dir DIR] [--type f|d|l]
//           [--newer DATE] [--older DATE] [--larger SIZE] [--json|--tsv]
//   vaultix --catalogs [--dir DIR] [--json]
//   vaultix --export NAME --csv|--json [--dir DIR]
// DATE is YYYY-MM-DD, optionally with HH:MM or HH:MM:SS after a blank or a "T", in
// local time; SIZE is bytes, or a number with k, M or G (1024, 1024², 1024³). "--"
// ends the options: every word after it is a pattern.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "index/store/path_search.h"
#include "index/store/pattern.h"

namespace shell {

enum class IndexAction { kFind, kCatalogs, kExport };
enum class OutputForm { kLines, kJson, kTsv, kCsv };

struct IndexRequest {
  IndexAction action = IndexAction::kFind;
  std::vector<index_store::Pattern> patterns;
  std::string catalog;    // --catalog, or the NAME of --export; empty: every catalog
  std::string directory;  // --dir: the CMS directory as a host path; empty: VAULTIX.CFG's
  index_store::Filters filters;
  OutputForm form = OutputForm::kLines;
};

// Whether the command line asks for one of these commands (its first word).
bool IsIndexCommand(const std::vector<std::string>& arguments);

struct ParsedIndexRequest {
  IndexRequest request;
  std::string error;  // empty when the command line is good
};
ParsedIndexRequest ParseIndexRequest(const std::vector<std::string>& arguments);

// "2023-07-04", "2023-07-04 15:07", "2023-07-04T15:07:30" in local time.
std::optional<int64_t> ParseDate(std::string_view text);
// "1500", "4k", "2M", "1G".
std::optional<int64_t> ParseSize(std::string_view text);

}  // namespace shell
