// The whole "Sort Directory" command as a process (bench/support/catalog_command)
// against LC_ALL=C sort -u of the same names, one name a line, side by side:
// catalogs of 1,000, 10,000 and 25,999 records in four orders of names, each run on
// the unsorted catalog written afresh before it.
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench/catalog/name_orders.h"
#include "bench/support/process_timing.h"
#include "catalog/records.h"

namespace {

namespace fs = std::filesystem;

constexpr int kRuns = 7;

struct Input {
  std::string catalog;  // the data file's bytes
  std::string names;    // the same names as text
};

Input Make(const bench::Order& order, uint32_t count) {
  Input input;
  for (uint32_t k = 0; k < count; ++k) {
    catalog::CatalogRecord record;
    record.name = order.name(k);
    record.size = static_cast<int32_t>(k);
    record.description = k % 2 ? "" : "described";
    const auto bytes = catalog::EncodeCatalogRecord(record);
    input.catalog.append(bytes.begin(), bytes.end());
    input.names += record.name + "\n";
  }
  return input;
}

void Write(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

}  // namespace

int main() {
  std::string pattern = (fs::temp_directory_path() / "vaultix-sort-bench-XXXXXX").string();
  const fs::path root = mkdtemp(pattern.data());
  fs::create_directories(root / "DATA");
  const std::string helper = bench::OwnDirectory() + "/../support/catalog_command";
  const bench::Command ours{{helper, root.string(), "sort"}, "/dev/null", {}};
  const bench::Command peer{{"sort", "-u", (root / "NAMES.TXT").string(), "-o", (root / "SORTED.TXT").string()},
                            "/dev/null", {"LC_ALL=C"}};

  std::printf("Sort Directory (whole process) / LC_ALL=C sort -u, medians of %d alternating runs\n", kRuns);
  std::printf("%-18s %8s %10s %10s %7s %9s\n", "order", "records", "ours ms", "sort ms", "ratio", "kept");
  for (const uint32_t count : {1000u, 10000u, 25999u}) {
    for (const bench::Order& order : bench::NameOrders()) {
      const Input input = Make(order, count);
      Write(root / "NAMES.TXT", input.names);
      Write(root / "DATA" / "BENCH.IND", "");
      const bench::SideBySide times =
          bench::Alternate(ours, peer, kRuns, [&] { Write(root / "DATA" / "BENCH.DTA", input.catalog); });
      bench::Run(ours);
      const auto kept = fs::file_size(root / "DATA" / "BENCH.DTA") / catalog::kCatalogRecordSize;
      std::printf("%-18s %8u %10.1f %10.1f %7.2f %9ju\n", order.what, count, times.ours_ms, times.peer_ms,
                  times.Ratio(), static_cast<uintmax_t>(kept));
    }
  }
  fs::remove_all(root);
}
