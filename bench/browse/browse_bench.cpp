// Times the viewer's line count on long listings, the way to the last page, and the
// name search through a full catalog against grep -Fi over the same records as text.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "browse/commands.h"
#include "browse/line_index.h"
#include "browse/listing_line.h"
#include "browse/text_viewer.h"
#include "catalog/current_catalog.h"
#include "machine/console/headless.h"
#include "machine/console/key_codes.h"
#include "tests/browse/catalog_bytes.h"
#include "tests/support/dos_sandbox.h"
#include "tests/support/tmux_session.h"  // ShellQuote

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
      file.OpenForReading("LIST.TXT");
      browse::BuildLineIndex(file, index);
    });
    std::printf("%-44s %10d %10.1f %6u %8u\n", "BuildLineIndex", lines, took, index.step, index.entries);
    const double to_end = BestOf([&] {
      machine::headless::QueueKeys({machine::key::kEnd, machine::key::kPageUp, machine::key::kEscape});
      browse::ViewTextFile("LIST.TXT");
    });
    std::printf("%-44s %10d %10.1f\n", "ViewTextFile: open, End, PgUp, Esc", lines, to_end);
  }
}

void BenchSearch(test_support::DosSandbox& sandbox) {
  std::string data;
  std::string text;
  for (int k = 0; k < kCatalogRecords; ++k) {
    const catalog::CatalogRecord record = NumberedRecord(k);
    data += browse_test::DataBytes({record});
    text += browse::ListingLine(record, "", browse::kSearchColumns) + "\r\n";
  }
  sandbox.WriteFile("DATA/CAT.DTA", data);
  std::string titles;
  for (int v = 0; v < 40; ++v) titles += browse_test::TitleBytes("Volume " + std::to_string(v));
  sandbox.WriteFile("DATA/CAT.IND", titles);
  sandbox.WriteFile("RECORDS.TXT", text);
  catalog::CurrentDataName = "DATA\\CAT";

  const double search = BestOf([] {
    machine::headless::QueueText("report");
    machine::headless::QueueKeys({machine::key::kEnter, machine::key::kEnter});  // "End of List"
    browse::SearchByName();
  });
  const std::string matches = sandbox.ReadFile("TAPESCH.TXT");
  const std::string grep = "grep -Fi report " + test_support::ShellQuote(sandbox.Host("RECORDS.TXT").string()) + " > /dev/null";
  const double grepped = BestOf([&] {
    if (std::system(grep.c_str()) != 0) std::printf("grep found nothing\n");
  });
  std::size_t lines = 0;
  for (char c : matches) lines += c == '\n' ? 1 : 0;
  std::printf("\n%-44s %10s %10s\n", "search of 25,999 records for \"report\"", "matches", "ms");
  std::printf("%-44s %10zu %10.1f\n", "SearchByName (whole command, viewer included)", lines, search);
  std::printf("%-44s %10s %10.1f\n", "grep -Fi over the records as text", "", grepped);
  std::printf("%-44s %10s %10.2f\n", "ratio SearchByName / grep", "", search / grepped);
}

}  // namespace

int main() {
  test_support::DosSandbox sandbox;
  BenchLineIndex(sandbox);
  BenchSearch(sandbox);
}
