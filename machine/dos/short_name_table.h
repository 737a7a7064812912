// Open-addressing tables for working out the short names of one directory: keys of
// twelve bytes (a short name, or a stem and extension) and names kept elsewhere,
// each sized once for the most entries it will hold, so that a directory of a
// million names costs a few flat arrays and no allocation per name.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string_view>
#include <utility>
#include <vector>

namespace machine::dos::detail {

// At most 12 characters, padded with NULs; all NULs is no key.
using NameKey = std::array<char, 12>;

// A slot for each entry and half as many again free, so that probes stay short.
inline std::size_t TableSlots(std::size_t most) { return most + most / 2 + 1; }

// Key -> number.
class NameKeyTable {
 public:
  explicit NameKeyTable(std::size_t most) : slots_(TableSlots(most)) {}

  // The number kept for key, keeping value when the key is new, and whether it was.
  std::pair<uint32_t&, bool> Emplace(const NameKey& key, uint32_t value) {
    Slot& slot = SlotOf(key);
    const bool inserted = slot.key[0] == '\0';
    if (inserted) slot = {key, value};
    return {slot.value, inserted};
  }
  bool Contains(const NameKey& key) { return SlotOf(key).key[0] != '\0'; }

 private:
  struct Slot {
    NameKey key{};
    uint32_t value = 0;
  };

  static uint64_t Hash(const NameKey& key) {
    uint64_t low = 0;
    uint32_t high = 0;
    std::memcpy(&low, key.data(), sizeof low);
    std::memcpy(&high, key.data() + sizeof low, sizeof high);
    const uint64_t h = (low ^ (uint64_t{high} * 0xC2B2AE3D27D4EB4FULL)) * 0x9E3779B97F4A7C15ULL;
    return h ^ (h >> 32);
  }
  // The slot holding key, or the free slot where it goes.
  Slot& SlotOf(const NameKey& key) {
    std::size_t i = Hash(key) % slots_.size();
    while (slots_[i].key[0] != '\0' && slots_[i].key != key) i = i + 1 == slots_.size() ? 0 : i + 1;
    return slots_[i];
  }

  std::vector<Slot> slots_;
};

// The first of equal names: each slot holds the position of a name in names, plus
// one (0 is free).
class FirstOfEqualNames {
 public:
  FirstOfEqualNames(const std::vector<std::string_view>& names, std::size_t most)
      : names_(names), slots_(TableSlots(most)) {}

  // The position of the first name equal to names[at] seen so far, or at itself.
  uint32_t Emplace(uint32_t at) {
    const std::string_view name = names_[at];
    std::size_t i = std::hash<std::string_view>{}(name) % slots_.size();
    while (slots_[i] != 0) {
      if (names_[slots_[i] - 1] == name) return slots_[i] - 1;
      i = i + 1 == slots_.size() ? 0 : i + 1;
    }
    slots_[i] = at + 1;
    return at;
  }

 private:
  const std::vector<std::string_view>& names_;
  std::vector<uint32_t> slots_;
};

}  // namespace machine::dos::detail
