// Open-addressing tables for working out the short names of one directory, each
// sized once for the most entries it will hold, so that a directory of a million
// names costs a few flat arrays and no allocation per name.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

namespace machine::dos::detail {

// At most 12 characters, padded with NULs; all NULs is no key.
using NameKey = std::array<char, 12>;

struct HashNameKey {
  std::size_t operator()(const NameKey& key) const {
    uint64_t low = 0;
    uint32_t high = 0;
    std::memcpy(&low, key.data(), sizeof low);
    std::memcpy(&high, key.data() + sizeof low, sizeof high);
    const uint64_t h = (low ^ (uint64_t{high} * 0xC2B2AE3D27D4EB4FULL)) * 0x9E3779B97F4A7C15ULL;
    return static_cast<std::size_t>(h ^ (h >> 32));
  }
};

// A slot for each entry and half as many again free, so that probes stay short.
inline std::size_t TableSlots(std::size_t most) { return most + most / 2 + 1; }

// Key -> number.
class NameKeyTable {
 public:
  explicit NameKeyTable(std::size_t most) : slots_(TableSlots(most)) {}

  // The number kept for key, 0 when the key is new.
  uint32_t& operator[](const NameKey& key) {
    std::size_t i = HashNameKey{}(key) % slots_.size();
    while (slots_[i].key[0] != '\0' && slots_[i].key != key) i = i + 1 == slots_.size() ? 0 : i + 1;
    slots_[i].key = key;
    return slots_[i].value;
  }

 private:
  struct Slot {
    NameKey key{};
    uint32_t value = 0;
  };
  std::vector<Slot> slots_;
};

// Positions in an array of keys held by the caller, found by the key at each of
// them; a slot holds a position plus one, 0 is free.
template <typename Key, typename Hash>
class PositionTable {
 public:
  PositionTable(std::size_t most, const Key* keys) : keys_(keys), slots_(TableSlots(most)) {}

  // The position of the first entry added whose key is key; kNone when there is none.
  static constexpr uint32_t kNone = UINT32_MAX;
  uint32_t Find(const Key& key) const {
    for (std::size_t i = Hash{}(key) % slots_.size(); slots_[i] != 0; i = i + 1 == slots_.size() ? 0 : i + 1) {
      if (keys_[slots_[i] - 1] == key) return slots_[i] - 1;
    }
    return kNone;
  }

  // The position of the first entry added whose key is key; position itself, added,
  // when there is none.
  uint32_t FirstWith(const Key& key, uint32_t position) {
    std::size_t i = Hash{}(key) % slots_.size();
    for (; slots_[i] != 0; i = i + 1 == slots_.size() ? 0 : i + 1) {
      if (keys_[slots_[i] - 1] == key) return slots_[i] - 1;
    }
    slots_[i] = position + 1;
    return position;
  }

 private:
  const Key* keys_;
  std::vector<uint32_t> slots_;
};

}  // namespace machine::dos::detail
