// Times the catalog sort's table alone on a full table of 25,999 names.
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>

#include "catalog/sort_table.h"

namespace {

using catalog::SortTable;

struct Order {
  const char* what;
  std::function<std::string(uint32_t k)> name;
};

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

std::string Numbered(uint32_t n) {
  std::string digits = std::to_string(n);
  return std::string(8 - digits.size(), '0') + digits + ".DAT ";
}

}  // namespace

int main() {
  uint32_t seed = 12345;
  auto random = [&seed](uint32_t) {
    seed = seed * 1664525u + 1013904223u;
    return Numbered(seed >> 8);
  };
  const Order orders[] = {
      {"random", random},
      {"reversed", [](uint32_t k) { return Numbered(catalog::kSortCapacity - k); }},
      {"mostly duplicates", [](uint32_t k) { return Numbered((k * 7u) % 50u); }},
      {"already sorted", [](uint32_t k) { return Numbered(k); }},
  };
  std::printf("sort of %u names\n", catalog::kSortCapacity);
  for (const Order& order : orders) Run(order);
}
