// The whole "Sort Directory" command as a process (bench/support/catalog_command)
// against LC_ALL=C sort -u of the same names, one name a line, side by side:
// catalogs of 1,000, 10,000 and 25,999 records in four orders of names. Each run of
// ours sorts the same unsorted catalog, given to the command as a second name of it
// (the sort puts its new file in that name's place). The two run in turn, and each
// pair gives a ratio: the medians of both, and the median, min and max of the ratios.
// An argument sets the number of pairs (11).
#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/catalog/name_orders.h"
#include "bench/support/process_timing.h"
#include "catalog/records.h"

namespace {

namespace fs = std::filesystem;

constexpr int kPairs = 11;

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

struct Pairs {
  double ours_ms, peer_ms, ratio, least, most;
};

Pairs RunPairs(const bench::Command& ours, const bench::Command& peer, int pairs) {
  std::vector<double> ours_ms, peer_ms, ratios;
  for (int pair = 0; pair < pairs; ++pair) {
    ours_ms.push_back(bench::Run(ours).ms);
    peer_ms.push_back(bench::Run(peer).ms);
    ratios.push_back(ours_ms.back() / peer_ms.back());
  }
  return {bench::Median(ours_ms), bench::Median(peer_ms), bench::Median(ratios),
          *std::min_element(ratios.begin(), ratios.end()), *std::max_element(ratios.begin(), ratios.end())};
}

}  // namespace

int main(int argc, char** argv) {
  const int pairs = argc > 1 ? std::max(1, std::atoi(argv[1])) : kPairs;
  std::string pattern = (fs::temp_directory_path() / "vaultix-sort-bench-XXXXXX").string();
  const fs::path root = mkdtemp(pattern.data());
  fs::create_directories(root / "DATA");
  const std::string helper = bench::OwnDirectory() + "/../support/catalog_command";
  const bench::Command ours{{helper, root.string(), "sort", (root / "UNSORTED.DTA").string()}, "/dev/null", {}};
  const bench::Command peer{{"sort", "-u", (root / "NAMES.TXT").string(), "-o", (root / "SORTED.TXT").string()},
                            "/dev/null", {"LC_ALL=C"}};

  std::printf("Sort Directory (whole process) / LC_ALL=C sort -u, %d alternating pairs: medians, ratio median min max\n",
              pairs);
  std::printf("%-18s %8s %10s %10s %7s %6s %6s %9s\n", "order", "records", "ours ms", "sort ms", "ratio", "min", "max",
              "kept");
  for (const uint32_t count : {1000u, 10000u, 25999u}) {
    for (const bench::Order& order : bench::NameOrders()) {
      const Input input = Make(order, count);
      Write(root / "NAMES.TXT", input.names);
      Write(root / "UNSORTED.DTA", input.catalog);
      Write(root / "DATA" / "BENCH.IND", "");
      bench::Run(ours);  // both read their input from the page cache
      bench::Run(peer);
      const Pairs times = RunPairs(ours, peer, pairs);
      const auto kept = fs::file_size(root / "DATA" / "BENCH.DTA") / catalog::kCatalogRecordSize;
      std::printf("%-18s %8u %10.1f %10.1f %7.2f %6.2f %6.2f %9ju\n", order.what, count, times.ours_ms, times.peer_ms,
                  times.ratio, times.least, times.most, static_cast<uintmax_t>(kept));
    }
  }
  fs::remove_all(root);
}
