#include "machine/dos/short_alias.h"

#include <algorithm>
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

// What an alias is made from. The hash is of the host stem, and of the extension
// too when the alias cannot keep it whole, so that the names of a pair (NAME.DTA,
// NAME.IND) share a stem and "report.html" and "report.htmx" do not. The hash is
// part of every alias ever shown, saved in catalogs and configuration files: it
// never changes.
struct AliasSource {
  std::string_view stem;
  std::string_view extension;  // empty unless it counts
  bool extension_counts = false;
  bool operator==(const AliasSource&) const = default;
};

bool KeepsExtensionWhole(const HostNameParts& parts) {
  if (!parts.has_dot) return true;
  if (parts.extension.empty() || parts.extension.size() > kExtensionLength) return false;
  return std::all_of(parts.extension.begin(), parts.extension.end(), [](char c) {
    const auto byte = static_cast<uint8_t>(c);
    return byte < 0x80 && IsFileNameChar(byte);
  });
}

AliasSource SourceOf(std::string_view name) {
  const HostNameParts parts = SplitHostName(name);
  if (KeepsExtensionWhole(parts)) return {parts.stem, {}, false};
  return {parts.stem, parts.extension, true};
}

// FNV-1a over the bytes, then the finisher of MurmurHash3, so that the low digits
// used first spread as well as the high ones.
uint32_t HashOf(const AliasSource& source) {
  uint32_t h = 2166136261u;
  const auto add = [&h](char c) {
    h ^= static_cast<uint8_t>(c);
    h *= 16777619u;
  };
  for (char c : source.stem) add(c);
  if (source.extension_counts) {
    add('/');  // no host name holds one: "a.b" + "c" is not "a" + "b.c"
    for (char c : source.extension) add(c);
  }
  h ^= h >> 16;
  h *= 0x85EBCA6Bu;
  h ^= h >> 13;
  h *= 0xC2B2AE35u;
  h ^= h >> 16;
  return h;
}

// An alias stem is PREFIX~DIGITS in eight characters: first three letters of the
// name and four hexadecimal digits, then, when eight tries of a form are taken, a
// letter fewer and a digit more, down to "~" and seven digits.
constexpr uint32_t kForms = 4;
constexpr uint32_t kTriesPerForm = 8;
constexpr std::size_t kPrefixRoom = 3;

struct AliasParts {
  char prefix[kPrefixRoom];
  std::size_t prefix_length = 0;
  char extension[kExtensionLength];
  std::size_t extension_length = 0;
  uint32_t hash = 0;
};

AliasParts PartsOf(std::string_view name) {
  const HostNameParts host = SplitHostName(name);
  AliasParts parts;
  parts.prefix_length = CleanPart(host.stem, parts.prefix, kPrefixRoom);
  if (parts.prefix_length == 0) {
    parts.prefix[0] = '_';
    parts.prefix_length = 1;
  }
  if (host.has_dot) parts.extension_length = CleanPart(host.extension, parts.extension, kExtensionLength);
  parts.hash = HashOf(SourceOf(name));
  return parts;
}

NameKey AliasStem(const AliasParts& parts, uint32_t form, uint32_t value) {
  constexpr char kHex[] = "0123456789ABCDEF";
  const uint32_t digits = 4 + form;
  NameKey stem{};
  std::size_t length = std::min(parts.prefix_length, kPrefixRoom - form);
  std::memcpy(stem.data(), parts.prefix, length);
  stem[length++] = '~';
  for (uint32_t d = digits; d-- > 0;) stem[length++] = kHex[(value >> (4 * d)) & 0xF];
  return stem;
}

ShortNameSlot WithExtension(const NameKey& stem, const AliasParts& parts) {
  ShortNameSlot slot = stem;
  if (parts.extension_length > 0) {
    std::size_t length = strnlen(stem.data(), kStemLength);
    slot[length++] = '.';
    std::memcpy(slot.data() + length, parts.extension, parts.extension_length);
  }
  return slot;
}

ShortNameSlot UpperSlot(std::string_view plain_name) {
  ShortNameSlot slot{};
  for (std::size_t i = 0; i < plain_name.size(); ++i) slot[i] = UpperAscii(plain_name[i]);
  return slot;
}

NameKey StemOf(const ShortNameSlot& slot) {
  NameKey stem{};
  const std::size_t length = DosStem(NameIn(slot)).size();
  std::memcpy(stem.data(), slot.data(), length);
  return stem;
}

// Who holds each short name, each DOS stem of a plain name and each alias stem: the
// entry at the first position holding it.
using KeyOwners = detail::PositionTable<NameKey, detail::HashNameKey>;

struct Claims {
  std::vector<ShortNameSlot>& short_names;
  KeyOwners owners;        // full short names
  std::vector<NameKey> plain_stem_of;
  KeyOwners plain_stems;   // DOS stems of plain names
  bool plain_stem_with_tilde = false;  // else no plain stem can be an alias stem
  std::vector<NameKey> alias_stem_of;
  KeyOwners alias_stems;   // alias stems, each held for one alias source

  explicit Claims(std::vector<ShortNameSlot>& names)
      : short_names(names),
        owners(names.size(), names.data()),
        plain_stem_of(names.size()),
        plain_stems(names.size(), plain_stem_of.data()),
        alias_stem_of(names.size()),
        alias_stems(names.size(), alias_stem_of.data()) {}
};

// Plain names take their upper-case form unless a spelling of their stem came
// first, or the same name in another spelling of its extension; the same name again
// takes it too. The number of names left without one.
std::size_t ClaimPlainNames(std::span<const std::string_view> names, Claims& claims) {
  std::size_t unsettled = 0;
  for (uint32_t i = 0; i < names.size(); ++i) {
    if (IsPlainShortName(names[i])) {
      ShortNameSlot& short_name = claims.short_names[i];
      short_name = UpperSlot(names[i]);
      claims.plain_stem_of[i] = StemOf(short_name);
      if (std::memchr(claims.plain_stem_of[i].data(), '~', kStemLength) != nullptr) {
        claims.plain_stem_with_tilde = true;
      }
      const uint32_t stem_holder = claims.plain_stems.FirstWith(claims.plain_stem_of[i], i);
      if (stem_holder == i || SplitHostName(names[stem_holder]).stem == SplitHostName(names[i]).stem) {
        const uint32_t holder = claims.owners.FirstWith(short_name, i);
        if (holder == i || names[holder] == names[i]) continue;
      }
      short_name = {};
    }
    ++unsettled;
  }
  return unsettled;
}

// The first alias in the name's series that no plain name's stem, no other alias
// source and no other name holds.
ShortNameSlot FreeAlias(std::span<const std::string_view> names, uint32_t i, Claims& claims) {
  const AliasParts parts = PartsOf(names[i]);
  const AliasSource source = SourceOf(names[i]);
  for (uint32_t form = 0;; ++form) {
    const uint32_t tries = form + 1 < kForms ? kTriesPerForm : UINT32_MAX;
    for (uint32_t k = 0; k < tries; ++k) {
      const NameKey stem = AliasStem(parts, form, parts.hash + k);
      if (claims.plain_stem_with_tilde && claims.plain_stems.Find(stem) != KeyOwners::kNone) continue;
      claims.alias_stem_of[i] = stem;
      const uint32_t stem_holder = claims.alias_stems.FirstWith(stem, i);
      if (stem_holder != i && SourceOf(names[stem_holder]) != source) continue;
      // Held for this source, by this name or one before it: only that one can hold
      // the full name, with another spelling of the extension.
      claims.short_names[i] = WithExtension(stem, parts);
      if (claims.owners.FirstWith(claims.short_names[i], i) == i) return claims.short_names[i];
    }
  }
}

// Every name left gets, in the order given, its alias; a name given again gets the
// alias of its first time.
void GiveAliases(std::span<const std::string_view> names, std::size_t unsettled, Claims& claims) {
  detail::PositionTable<std::string_view, std::hash<std::string_view>> first_of(unsettled, names.data());
  for (uint32_t i = 0; i < names.size(); ++i) {
    if (claims.short_names[i][0] != '\0') continue;
    if (const uint32_t first = first_of.FirstWith(names[i], i); first != i) {
      claims.short_names[i] = claims.short_names[first];
      continue;
    }
    claims.short_names[i] = FreeAlias(names, i, claims);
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

HostNameParts SplitHostName(std::string_view name) {
  const std::size_t first_not_dot = std::min(name.find_first_not_of('.'), name.size());
  const std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos || dot < first_not_dot) return {name, {}, false};
  return {name.substr(0, dot), name.substr(dot + 1), true};
}

std::string_view DosStem(std::string_view dos_name) { return dos_name.substr(0, dos_name.find('.')); }

std::string FirstAliasStem(std::string_view name) {
  const AliasParts parts = PartsOf(name);
  const NameKey stem = AliasStem(parts, 0, parts.hash);
  return std::string(stem.data(), strnlen(stem.data(), stem.size()));
}

std::vector<ShortNameSlot> ShortNameSlotsOfDirectory(std::span<const std::string_view> names) {
  std::vector<ShortNameSlot> short_names(names.size());  // all NULs until settled
  Claims claims(short_names);
  const std::size_t unsettled = ClaimPlainNames(names, claims);
  GiveAliases(names, unsettled, claims);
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
