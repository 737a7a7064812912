// Times the catalog sort's table alone on a full table of 25,999 names.
#include <chrono>
#include <cstdio>
#include <string>

#include "bench/catalog/name_orders.h"
#include "catalog/sort_table.h"

namespace {

using catalog::SortTable;

using bench::Order;

void Run(const Order& order) {
  SortTable table(catalog::kSortCapacity);
  for (uint32_t k = 0; k < table.Count(); ++k) {
    catalog::SetEntryName(table[k], order.name(k));
    table[k].record = static_cast<uint16_t>(k);
  }
  uint32_t passes = 0;
  uint64_t swaps = 0;
  catalog::SortProgress progress;
  progress.pass_started = [&](uint16_t, uint32_t) { ++passes; };
  progress.pass_ended = [&](uint16_t n) { swaps += n; };
  const auto started = std::chrono::steady_clock::now();
  catalog::ShellSort(table, progress);
  uint32_t marked = 0;
  catalog::MarkDuplicates(table, [](uint16_t record) { return record % 2 == 0; });
  const auto took = std::chrono::steady_clock::now() - started;
  for (uint32_t k = 0; k < table.Count(); ++k) marked += catalog::IsDropped(table[k]) ? 1 : 0;
  std::printf("%-18s %8.1f ms  %5u passes  %10llu exchanges  %6u dropped\n", order.what,
              std::chrono::duration<double, std::milli>(took).count(), passes,
              static_cast<unsigned long long>(swaps), marked);
}


}  // namespace

int main() {
  std::printf("sort of %u names\n", catalog::kSortCapacity);
  for (const Order& order : bench::NameOrders()) Run(order);
}
