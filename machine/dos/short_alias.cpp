#include "machine/dos/short_alias.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <functional>

#include "machine/dos/names.h"
#include "machine/dos/short_name_table.h"

namespace machine::dos {
namespace {

using detail::NameKey;

constexpr std::size_t kStemLength = 8;
constexpr std::size_t kExtensionLength = 3;

// The length of the UTF-8 sequence that starts at text[i], 1 for a stray byte, so
// that one character that DOS cannot hold becomes one "_".
std::size_t CharacterLength(std::string_view text, std::size_t i) {
  const auto lead = static_cast<uint8_t>(text[i]);
  std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
  if (lead < 0x80 || i + length > text.size()) return 1;
  for (std::size_t k = 1; k < length; ++k) {
    if ((static_cast<uint8_t>(text[i + k]) & 0xC0) != 0x80) return 1;
  }
  return length;
}

// The first room characters of part made fit for a short name, written to out:
// upper case, blanks and dots dropped, every other character DOS refuses as "_".
std::size_t CleanPart(std::string_view part, char* out, std::size_t room) {
  std::size_t written = 0;
  for (std::size_t i = 0; i < part.size() && written < room;) {
    const std::size_t length = CharacterLength(part, i);
    const auto c = static_cast<uint8_t>(part[i]);
    if (length == 1 && (c == ' ' || c == '.')) {
      // dropped
    } else if (length == 1 && c < 0x80 && IsFileNameChar(c)) {
      out[written++] = UpperAscii(static_cast<char>(c));
    } else {
      out[written++] = '_';
    }
    i += length;
  }
  return written;
}

// The stem (first 8 bytes) and extension (next 3) an alias is made of; together
// they are the key of the stem's tail numbers.
struct AliasParts {
  NameKey key{};
  std::size_t stem_length = 0;
  std::size_t extension_length = 0;
};

AliasParts PartsOf(std::string_view name) {
  const std::size_t start = std::min(name.find_first_not_of('.'), name.size());
  name.remove_prefix(start);
  const std::size_t dot = name.rfind('.');
  AliasParts parts;
  parts.stem_length = CleanPart(name.substr(0, dot), parts.key.data(), kStemLength);
  if (dot != std::string_view::npos) {
    parts.extension_length = CleanPart(name.substr(dot + 1), parts.key.data() + kStemLength, kExtensionLength);
  }
  if (parts.stem_length == 0) {
    parts.key[0] = '_';
    parts.stem_length = 1;
  }
  return parts;
}

struct Tail {
  char text[11];  // "~" and at most 10 digits
  std::size_t length;
};

Tail TailOf(unsigned number) {
  Tail tail{};
  tail.text[0] = '~';
  tail.length = static_cast<std::size_t>(std::to_chars(tail.text + 1, tail.text + sizeof tail.text, number).ptr -
                                         tail.text);
  return tail;
}

// "STEM~N.EXT", the stem cut to leave room for the tail. A tail of more than 8
// characters (past ten million aliases of one stem) leaves the whole stem and runs
// past the slot, which keeps the first 12 characters.
ShortNameSlot AliasWithTail(const AliasParts& parts, const Tail& tail) {
  char alias[kStemLength + sizeof tail.text + 1 + kExtensionLength];
  const std::size_t kept = tail.length > kStemLength ? parts.stem_length
                                                      : std::min(parts.stem_length, kStemLength - tail.length);
  std::size_t length = kept;
  std::memcpy(alias, parts.key.data(), kept);
  std::memcpy(alias + length, tail.text, tail.length);
  length += tail.length;
  if (parts.extension_length > 0) {
    alias[length++] = '.';
    std::memcpy(alias + length, parts.key.data() + kStemLength, parts.extension_length);
    length += parts.extension_length;
  }
  ShortNameSlot slot{};
  std::memcpy(slot.data(), alias, std::min(length, slot.size()));
  return slot;
}

ShortNameSlot UpperSlot(std::string_view plain_name) {
  ShortNameSlot slot{};
  for (std::size_t i = 0; i < plain_name.size(); ++i) slot[i] = UpperAscii(plain_name[i]);
  return slot;
}

// Who owns each short name given so far: the entry at the first position holding it.
using ShortNameOwners = detail::PositionTable<ShortNameSlot, detail::HashNameKey>;

// Plain names take their upper-case form unless another spelling of it came first;
// the same spelling again takes it too. The number of names left without one.
std::size_t ClaimPlainNames(std::span<const std::string_view> names, std::vector<ShortNameSlot>& short_names,
                            ShortNameOwners& owners) {
  std::size_t unsettled = 0;
  for (uint32_t i = 0; i < names.size(); ++i) {
    if (IsPlainShortName(names[i])) {
      short_names[i] = UpperSlot(names[i]);
      const uint32_t first = owners.FirstWith(short_names[i], i);
      if (first == i || names[first] == names[i]) continue;
      short_names[i] = {};
    }
    ++unsettled;
  }
  return unsettled;
}

// Every name left gets, in the order given, the lowest tail above its stem's last
// one whose alias nobody owns; a name given again gets the alias of its first time.
void GiveAliases(std::span<const std::string_view> names, std::size_t unsettled,
                 std::vector<ShortNameSlot>& short_names, ShortNameOwners& owners) {
  detail::PositionTable<std::string_view, std::hash<std::string_view>> first_of(unsettled, names.data());
  detail::NameKeyTable last_tail(unsettled);  // stem and extension -> the last number given
  for (uint32_t i = 0; i < names.size(); ++i) {
    if (short_names[i][0] != '\0') continue;
    if (const uint32_t first = first_of.FirstWith(names[i], i); first != i) {
      short_names[i] = short_names[first];
      continue;
    }
    const AliasParts parts = PartsOf(names[i]);
    uint32_t& number = last_tail[parts.key];
    for (;;) {
      const Tail tail = TailOf(++number);
      short_names[i] = AliasWithTail(parts, tail);
      // A longer alias is not an 8.3 name, so nothing else can own it.
      if (tail.length > kStemLength || owners.FirstWith(short_names[i], i) == i) break;
    }
  }
}

}  // namespace

bool IsPlainShortName(std::string_view name) {
  if (name == "." || name == "..") return false;
  return std::all_of(name.begin(), name.end(), [](char c) { return static_cast<uint8_t>(c) < 0x80; }) &&
         IsValidShortName(name);
}

std::string_view NameIn(const ShortNameSlot& slot) {
  return std::string_view(slot.data(), strnlen(slot.data(), slot.size()));
}

std::vector<ShortNameSlot> ShortNameSlotsOfDirectory(std::span<const std::string_view> names) {
  std::vector<ShortNameSlot> short_names(names.size());  // all NULs until settled
  ShortNameOwners owners(names.size(), short_names.data());
  const std::size_t unsettled = ClaimPlainNames(names, short_names, owners);
  GiveAliases(names, unsettled, short_names, owners);
  return short_names;
}

std::vector<std::string> ShortNamesOfDirectory(const std::vector<std::string>& names) {
  return ShortNamesOfDirectory(std::vector<std::string_view>(names.begin(), names.end()));
}

std::vector<std::string> ShortNamesOfDirectory(const std::vector<std::string_view>& names) {
  const std::vector<ShortNameSlot> slots = ShortNameSlotsOfDirectory(names);
  std::vector<std::string> short_names;
  short_names.reserve(slots.size());
  for (const ShortNameSlot& slot : slots) short_names.emplace_back(NameIn(slot));
  return short_names;
}

}  // namespace machine::dos
