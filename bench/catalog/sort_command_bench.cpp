// Times the whole "Sort Directory" command on a data file of 25,999 records: the
// table read, the sort, the duplicate check, the write-back to a work file that is
// put on the disk, and the exchange with the data file.
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench/catalog/name_orders.h"
#include "catalog/commands.h"
#include "catalog/current_catalog.h"
#include "catalog/records.h"
#include "catalog/sort_table.h"
#include "machine/console/session.h"
#include "machine/dos/files.h"

namespace {

namespace fs = std::filesystem;

using bench::Order;


void WriteCatalog(const fs::path& path, const Order& order) {
  std::ofstream out(path, std::ios::binary);
  for (uint32_t k = 0; k < catalog::kSortCapacity; ++k) {
    catalog::CatalogRecord record;
    record.name = order.name(k);
    record.size = static_cast<int32_t>(k);
    record.description = k % 2 ? "" : "described";
    const auto bytes = catalog::EncodeCatalogRecord(record);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
}

void Run(const fs::path& root, const Order& order) {
  WriteCatalog(root / "DATA" / "BENCH.DTA", order);
  const auto started = std::chrono::steady_clock::now();
  catalog::SortCatalog();
  const auto took = std::chrono::steady_clock::now() - started;
  const auto records = fs::file_size(root / "DATA" / "BENCH.DTA") / catalog::kCatalogRecordSize;
  std::printf("%-18s %8.1f ms  %6ju records kept\n", order.what,
              std::chrono::duration<double, std::milli>(took).count(), static_cast<uintmax_t>(records));
}

}  // namespace

int main() {
  std::string pattern = (fs::temp_directory_path() / "vaultix-sort-bench-XXXXXX").string();
  const fs::path root = mkdtemp(pattern.data());
  fs::create_directories(root / "DATA");
  setenv("DOS_DRIVE_C", root.c_str(), 1);
  fs::current_path(root);
  machine::dos::ResetDrives();
  machine::StartHeadless(3);
  catalog::CurrentDataName = "DATA\\BENCH";

  std::printf("Sort Directory on a data file of %u records\n", catalog::kSortCapacity);
  for (const Order& order : bench::NameOrders()) Run(root, order);
  fs::current_path(fs::temp_directory_path());
  fs::remove_all(root);
}
