// Times the viewer's line count on long listings and the way to the last page, and
// the searches by name and by description as whole processes against grep -Fi.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include "bench/support/process_timing.h"
#include "browse/commands.h"
#include "browse/line_index.h"
#include "browse/listing_line.h"
#include "browse/text_viewer.h"
#include "catalog/current_catalog.h"
#include "machine/console/headless.h"
#include "machine/console/key_codes.h"
#include "tests/browse/catalog_bytes.h"
#include "tests/support/dos_sandbox.h"

namespace {

constexpr int kRuns = 5;
constexpr int kCatalogRecords = 25999;

// The best of kRuns timings, in milliseconds.
double BestOf(const std::function<void()>& work) {
  double best = 1e300;
  for (int run = 0; run < kRuns; ++run) {
    const auto started = std::chrono::steady_clock::now();
    work();
    const double took =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    if (took < best) best = took;
  }
  return best;
}

catalog::CatalogRecord NumberedRecord(int k) {
  std::string digits = std::to_string(k);
  std::string name = (k % 2600 == 7 ? "REPORT" : "F") + std::string(7 - digits.size(), '0') + digits;
  name = name.substr(0, 8) + ".DAT ";
  return browse_test::Record(name, k * 37, k % 3 == 0 ? "" : "daily backup", static_cast<int16_t>(k % 40));
}

// A listing of `lines` lines as ListFiles writes them.
std::string Listing(int lines) {
  std::string text;
  const std::string title = "Volume of the weekly full backup";
  for (int k = 0; k < lines; ++k) text += browse::ListingLine(NumberedRecord(k % kCatalogRecords), title) + "\r\n";
  return text;
}

void BenchLineIndex(test_support::DosSandbox& sandbox) {
  std::printf("%-44s %10s %10s %6s %8s\n", "viewer", "lines", "ms", "step", "entries");
  for (int lines : {131009, 600000}) {
    sandbox.WriteFile("LIST.TXT", Listing(lines));
    browse::LineIndex index;
    const double took = BestOf([&] {
      machine::dos::TextFile file;
      machine::dos::IgnoreError(file.OpenForReading("LIST.TXT"));
      browse::BuildLineIndex(file, index);
    });
    std::printf("%-44s %10d %10.1f %6u %8u\n", "BuildLineIndex", lines, took, index.step, index.entries);
    const double to_end = BestOf([&] {
      machine::headless::QueueKeys({machine::key::kEnd, machine::key::kPageUp, machine::key::kEscape});
      browse::ViewTextFile("LIST.TXT");
    });
    std::printf("%-44s %10d %10.1f\n", "ViewTextFile: open, End, PgUp, Esc", lines, to_end);
  }
  // 49 MB whose write-back and freeing would otherwise run into the search timings.
  std::filesystem::remove(sandbox.Host("LIST.TXT"));
}

// A catalog of `count` records in DATA/BENCH and the same records as text, one
// result line each (the search's own columns, no title), in RECORDS.TXT.
void WriteSearchInput(test_support::DosSandbox& sandbox, int count) {
  std::string data;
  std::string text;
  for (int k = 0; k < count; ++k) {
    catalog::CatalogRecord record = NumberedRecord(k);
    if (k % 1000 == 3) record.description = "quarterly audit";
    data += browse_test::DataBytes({record});
    text += browse::ListingLine(record, "", browse::kSearchColumns) + "\r\n";
  }
  sandbox.WriteFile("DATA/BENCH.DTA", data);
  std::string titles;
  for (int v = 0; v < 40; ++v) titles += browse_test::TitleBytes("Volume " + std::to_string(v));
  sandbox.WriteFile("DATA/BENCH.IND", titles);
  sandbox.WriteFile("RECORDS.TXT", text);
}

std::size_t Lines(const std::string& text) {
  std::size_t lines = 0;
  for (char c : text) lines += c == '\n' ? 1 : 0;
  return lines;
}

// Each search as a whole process (bench/support/catalog_command: the search, its
// result file, the viewer on it) against LC_ALL=C grep -Fi started directly on the
// records as text, its output to a file.
void BenchSearch(test_support::DosSandbox& sandbox) {
  // A search of 1,000 records takes about 2 ms, mostly process start and end, so
  // many alternations are needed for a median that holds from run to run.
  constexpr int kAlternations = 41;
  const std::string helper = bench::OwnDirectory() + "/../support/catalog_command";
  const std::string root = sandbox.root().string();
  std::printf("\nsearch (whole process) / grep -Fi over the same records as text, medians of %d alternating runs\n",
              kAlternations);
  std::printf("%-12s %-10s %8s %8s %10s %10s %7s\n", "search by", "text", "records", "matches", "ours ms",
              "grep ms", "ratio");
  for (const int count : {1000, 10000, 25999, 200000}) {
    WriteSearchInput(sandbox, count);
    sync();  // the new files' write-back would otherwise land in the first timings
    struct Search {
      const char* field;
      const char* text;
    };
    for (const Search search : {Search{"name", "report"}, Search{"description", "quarterly"}}) {
      const bench::Command ours{{helper, root, search.field, search.text}, "/dev/null", {}};
      const bench::Command grep{{"grep", "-Fi", search.text, sandbox.Host("RECORDS.TXT").string()},
                                sandbox.Host("GREP.TXT").string(),
                                {"LC_ALL=C"}};  // the lines hold CP437 bytes, text in this locale
      bench::Alternate(ours, grep, 1);  // both find their files in the page cache
      const bench::SideBySide times = bench::Alternate(ours, grep, kAlternations);
      const std::size_t matches = Lines(sandbox.ReadFile("TAPESCH.TXT"));
      const std::size_t grepped = Lines(sandbox.ReadFile("GREP.TXT"));
      if (matches != grepped) std::printf("the match counts differ: %zu and grep %zu\n", matches, grepped);
      std::printf("%-12s %-10s %8d %8zu %10.2f %10.2f %7.2f\n", search.field, search.text, count, matches,
                  times.ours_ms, times.peer_ms, times.Ratio());
    }
  }
}

}  // namespace

int main() {
  test_support::DosSandbox sandbox;
  BenchLineIndex(sandbox);
  BenchSearch(sandbox);
}
