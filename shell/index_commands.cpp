#include "shell/index_commands.h"

#include <cstdio>
#include <optional>

#include "catalog/catalog_contents.h"
#include "catalog/current_catalog.h"
#include "catalog/path_index_pass.h"
#include "index/store/path_search.h"
#include "index/store/path_text.h"
#include "machine/console/cp437.h"
#include "machine/dos/files.h"
#include "machine/dos/names.h"
#include "machine/dos/short_alias.h"
#include "machine/dos/text_file.h"
#include "shell/index_output.h"
#include "shell/index_request.h"

namespace shell {
namespace {

namespace dos = machine::dos;
using index_store::Printable;

constexpr std::string_view kUsage =
    "Usage: vaultix --find PATTERN... [--catalog NAME] [--dir DIR] [--type f|d|l] [--newer DATE]\n"
    "                [--older DATE] [--larger SIZE] [--json|--tsv]\n"
    "       vaultix --catalogs [--dir DIR] [--json]\n"
    "       vaultix --export NAME --csv|--json [--dir DIR]\n";

void Say(const std::string& message) {
  std::fprintf(stderr, "vaultix: %s\n", Printable(message, index_store::Backslash::kSingle).c_str());
}

void Write(const std::string& text) { std::fwrite(text.data(), 1, text.size(), stdout); }

// The CMS directory made current: DIR, else line 1 of VAULTIX.CFG here.
bool EnterDirectory(const std::string& host_directory) {
  std::string directory;
  if (!host_directory.empty()) {
    const dos::Outcome<std::string> dos_path = dos::DosPathOf(host_directory);
    if (!dos_path.ok()) {
      Say(host_directory + ": no DOS drive reaches this directory");
      return false;
    }
    directory = dos_path.value;
  } else {
    dos::TextFile config;
    if (config.OpenForReading("VAULTIX.CFG") != dos::Error::None ||
        config.ReadLine(directory) != dos::Error::None) {
      Say("no VAULTIX.CFG in the current directory: give the CMS directory with --dir DIR");
      return false;
    }
    dos::IgnoreError(config.Close());
  }
  if (directory.size() >= 2 && directory[1] == ':') {
    if (dos::SelectDrive(directory[0]) != dos::Error::None) {
      Say("no drive " + directory.substr(0, 2));
      return false;
    }
    directory.erase(0, 2);
  }
  if (!directory.empty() && dos::ChangeDirectory(directory) != dos::Error::None) {
    Say("cannot enter the CMS directory " + directory);
    return false;
  }
  return true;
}

std::optional<std::vector<std::string>> ChosenCatalogs(const IndexRequest& request) {
  std::optional<std::vector<std::string>> names = catalog::CatalogNamesIn("DATA");
  if (!names) {
    Say("cannot read the DATA directory of the CMS directory");
    return std::nullopt;
  }
  if (request.catalog.empty()) return names;
  const std::string wanted = dos::UpperAscii(request.catalog);
  for (const std::string& name : *names) {
    if (name == wanted) return std::vector<std::string>{name};
  }
  Say("no catalog " + request.catalog + " in the DATA directory");
  return std::nullopt;
}

std::string DataName(const std::string& catalog) { return "DATA\\" + catalog; }

// The path index of a catalog: open, missing (nullopt, no error) or failing (error).
struct OpenedIndex {
  std::optional<index_store::PathIndexReader> reader;
  std::string error;
};

OpenedIndex OpenIndex(const std::string& catalog) {
  OpenedIndex opened;
  const std::string dos_path = catalog::PathIndexPath(DataName(catalog));
  if (!dos::Attributes(dos_path).ok()) return opened;
  const dos::Outcome<std::string> host = dos::HostPath(dos_path);
  opened.reader.emplace();
  if (!host.ok() || !opened.reader->Open(host.value, opened.error)) {
    opened.error = dos_path + ": " + (opened.error.empty() ? "cannot be read" : opened.error);
  }
  return opened;
}

// The 8.3 name a file member is kept under in the catalog.
std::string ShortNameOf(std::string_view path) {
  while (path.ends_with("/")) path.remove_suffix(1);
  const std::size_t slash = path.rfind('/');
  const std::string base(slash == std::string_view::npos ? path : path.substr(slash + 1));
  if (base.empty()) return {};
  if (dos::IsPlainShortName(base)) return dos::UpperAscii(base);
  return dos::ShortNamesOfDirectory(std::vector<std::string>{base}).front();
}

// The search of one catalog; false on an error. Descriptions are read on the first match.
struct Search {
  const IndexRequest& request;
  bool found = false;
  std::vector<std::string> unindexed;
};

bool FindInIndex(Search& search, const std::string& catalog, index_store::PathIndexReader& reader) {
  std::optional<catalog::Descriptions> descriptions;
  std::string error;
  const bool read = reader.Find(
      search.request.patterns, search.request.filters,
      [&](const index_store::FoundMember& member) {
        if (!descriptions) descriptions = catalog::DescribedNames(DataName(catalog));
        std::string description;
        if (member.type == 'f' || member.type == 'h') {
          if (const auto it = descriptions->find(ShortNameOf(member.path)); it != descriptions->end()) {
            description = machine::Cp437ToUtf8(it->second);
          }
        }
        search.found = true;
        Write(FoundText({member.path, member.type, member.size, member.mtime, member.volume_number,
                         member.volume_title, catalog, description, member.target},
                        search.request.form));
        return true;
      },
      error);
  if (!read) Say(catalog::PathIndexPath(DataName(catalog)) + ": " + error);
  return read;
}

// A catalog without a path index: its records, each name as a path.
void FindByShortNames(Search& search, const std::string& catalog) {
  const index_store::Filters& filters = search.request.filters;
  if ((filters.type && *filters.type != 'f') || filters.newer_than || filters.older_than) return;
  std::vector<index_store::Pattern> patterns = search.request.patterns;
  for (index_store::Pattern& pattern : patterns) {
    if (pattern.glob) pattern.text = dos::UpperAscii(pattern.text);
  }
  const std::vector<std::string> titles = catalog::CatalogTitles(DataName(catalog));
  catalog::VisitCatalogRecords(DataName(catalog), [&](const catalog::CatalogRecord& record) {
    if (filters.larger_than && record.size <= *filters.larger_than) return;
    if (!index_store::MatchesAll(patterns, record.name)) return;
    const auto volume = static_cast<uint16_t>(record.volume);
    const std::string title = volume < titles.size() ? machine::Cp437ToUtf8(titles[volume]) : std::string();
    search.found = true;
    Write(FoundText({record.name, 'f', record.size, std::nullopt, std::nullopt, title, catalog,
                     machine::Cp437ToUtf8(record.description), {}},
                    search.request.form));
  });
}

std::string Joined(const std::vector<std::string>& names) {
  std::string joined;
  for (const std::string& name : names) joined += (joined.empty() ? "" : ", ") + name;
  return joined;
}

int Find(const IndexRequest& request, const std::vector<std::string>& catalogs) {
  Search search{request, false, {}};
  bool failed = false;
  for (const std::string& catalog : catalogs) {
    OpenedIndex opened = OpenIndex(catalog);
    if (!opened.error.empty()) {
      Say(opened.error);
      failed = true;
    } else if (opened.reader) {
      failed = !FindInIndex(search, catalog, *opened.reader) || failed;
    } else {
      search.unindexed.push_back(catalog);
      FindByShortNames(search, catalog);
    }
  }
  if (!search.unindexed.empty()) {
    Say("no path index for " + Joined(search.unindexed) +
        ": searched by 8.3 names only; logging the tape again builds one");
  }
  if (failed) return 2;
  return search.found ? 0 : 1;
}

int Catalogs(const IndexRequest& request, const std::vector<std::string>& catalogs) {
  bool failed = false;
  for (const std::string& catalog : catalogs) {
    uint64_t records = 0;
    catalog::VisitCatalogRecords(DataName(catalog), [&records](const catalog::CatalogRecord&) { ++records; });
    const std::size_t volumes = catalog::CatalogTitles(DataName(catalog)).size();
    OpenedIndex opened = OpenIndex(catalog);
    index_store::IndexSummary summary;
    std::string state = "none";
    if (!opened.error.empty()) {
      state = "unreadable";
      Say(opened.error);
      failed = true;
    } else if (opened.reader) {
      std::string error;
      state = opened.reader->Summarise(summary, error) ? "yes" : "unreadable";
      if (!error.empty()) Say(catalog + ": " + error);
    }
    const std::string logged = summary.last_logged ? LocalTime(*summary.last_logged, request.form == OutputForm::kJson) : "";
    if (request.form == OutputForm::kJson) {
      Write("{\"catalog\":" + JsonString(catalog) + ",\"records\":" + std::to_string(records) +
            ",\"volumes\":" + std::to_string(volumes) + ",\"members\":" + std::to_string(summary.members) +
            ",\"last_logged\":" + (logged.empty() ? "null" : JsonString(logged)) + ",\"index\":\"" + state + "\"}\n");
    } else {
      Write(catalog + "  records " + std::to_string(records) + "  volumes " + std::to_string(volumes) +
            "  members " + std::to_string(summary.members) + "  last logged " + (logged.empty() ? "-" : logged) +
            "  index " + state + "\n");
    }
  }
  if (failed) return 2;
  return catalogs.empty() ? 1 : 0;
}

int Export(const IndexRequest& request, const std::string& catalog) {
  OpenedIndex opened = OpenIndex(catalog);
  if (!opened.error.empty() || !opened.reader) {
    Say(opened.error.empty() ? catalog + " has no path index: logging the tape again builds one" : opened.error);
    return 2;
  }
  if (request.form == OutputForm::kCsv) Write(CsvHeader());
  bool any = false;
  std::string error;
  const bool read = opened.reader->Export(
      [&](const index_store::FoundMember& member) {
        any = true;
        Write(FoundText({member.path, member.type, member.size, member.mtime, member.volume_number,
                         member.volume_title, catalog, {}, member.target},
                        request.form));
        return true;
      },
      error);
  if (!read) {
    Say(catalog + ": " + error);
    return 2;
  }
  return any ? 0 : 1;
}

}  // namespace

int RunIndexCommand(const std::vector<std::string>& arguments) {
  const ParsedIndexRequest parsed = ParseIndexRequest(arguments);
  if (!parsed.error.empty()) {
    Say(parsed.error);
    std::fputs(kUsage.data(), stderr);
    return 2;
  }
  static char buffer[1 << 16];
  std::setvbuf(stdout, buffer, _IOFBF, sizeof buffer);
  const IndexRequest& request = parsed.request;
  if (!EnterDirectory(request.directory)) return 2;
  const std::optional<std::vector<std::string>> catalogs = ChosenCatalogs(request);
  if (!catalogs) return 2;
  int code = 2;
  switch (request.action) {
    case IndexAction::kFind: code = Find(request, *catalogs); break;
    case IndexAction::kCatalogs: code = Catalogs(request, *catalogs); break;
    case IndexAction::kExport: code = Export(request, catalogs->front()); break;
  }
  if (std::fflush(stdout) != 0) {
    Say("cannot write the output");
    return 2;
  }
  return code;
}

}  // namespace shell
