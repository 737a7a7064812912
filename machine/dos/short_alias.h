// The 8.3 names under which long or clashing names are seen: the one rule for host
// directories and tape volumes, so that a file on tape and the same file on disk
// get the same name.
//
// An alias is made from the host name alone, never from the names beside it, so a
// saved DOS path keeps naming the same entry whatever is added to its directory or
// removed from it: "Tape software B" is TAP~xxxx with xxxx four hexadecimal digits
// of a hash of the name. Only when two names of one directory would get the same
// alias does the one that comes second take another (the next number, or a shorter
// stem with more digits); that happens for one pair of names in 65,536 of those
// that share their first three letters.
//
// A catalog is a pair of files that differ in the extension only, found by DOS names
// that differ in the extension only: in a directory, one DOS stem (the part before
// the dot) stands for one host stem. A name whose extension is kept whole (three
// characters at most) has its alias stem from its host stem alone, so
// "Backup 2019.DTA" and "Backup 2019.IND" share one, and "Backup 2018.DTA" has its
// own. Plain names likewise: of "abc.dta", "abc.ind" and "ABC.DTA", the spelling
// whose stem comes first ("ABC") owns the DOS stem ABC, and the others are seen
// under aliases, a pair still.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace machine::dos {

// A name that DOS could hold as it is: at most 8 + 3 plain ASCII file-name characters.
bool IsPlainShortName(std::string_view name);

// A host name split before its last dot (leading dots belong to the stem: ".bashrc"
// is all stem).
struct HostNameParts {
  std::string_view stem;
  std::string_view extension;
  bool has_dot = false;
};
HostNameParts SplitHostName(std::string_view name);
// The part of a DOS name before its dot.
std::string_view DosStem(std::string_view dos_name);

// The first alias stem of a host name's series: its alias stem when no other name
// of its directory contends for it. Two names with one first alias stem and
// different host stems contend: which of them has it depends on both.
std::string FirstAliasStem(std::string_view name);

// A short name in twelve bytes ("NAME.EXT" at most), padded with NULs.
using ShortNameSlot = std::array<char, 12>;
std::string_view NameIn(const ShortNameSlot& slot);

// The short names of the entries of one directory, the names in the order given
// (the DOS layer gives them in byte order, TAPE.EXE in archive order): where two
// names contend for a short name, a stem or an alias, the first given has it.
// A plain short name is kept (upper case) unless a spelling of its stem came first;
// every other name gets an alias. The same name given twice (a file added to an
// archive again) gets the same short name both times. Nothing of the names is copied.
std::vector<ShortNameSlot> ShortNameSlotsOfDirectory(std::span<const std::string_view> names);
// The same as strings.
std::vector<std::string> ShortNamesOfDirectory(const std::vector<std::string>& names);
std::vector<std::string> ShortNamesOfDirectory(const std::vector<std::string_view>& names);

}  // namespace machine::dos
