// The orders of 25,999 file names the sort benchmarks run on: random, reversed,
// mostly duplicates, already sorted.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "catalog/sort_table.h"

namespace bench {

struct Order {
  const char* what;
  std::function<std::string(uint32_t k)> name;  // the name of record k
};

// An eight-digit name as the catalog stores it, ending blank included.
inline std::string Numbered(uint32_t n) {
  std::string digits = std::to_string(n);
  return std::string(8 - digits.size(), '0') + digits + ".DAT ";
}

inline std::vector<Order> NameOrders() {
  auto random = [seed = uint32_t{12345}](uint32_t) mutable {
    seed = seed * 1664525u + 1013904223u;
    return Numbered(seed >> 8);
  };
  return {
      {"random", random},
      {"reversed", [](uint32_t k) { return Numbered(catalog::kSortCapacity - k); }},
      {"mostly duplicates", [](uint32_t k) { return Numbered((k * 7u) % 50u); }},
      {"already sorted", [](uint32_t k) { return Numbered(k); }},
  };
}

}  // namespace bench
