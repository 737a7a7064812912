// The short names of one directory, its names the input's lines: every short name
// is a valid DOS name, no two different names share one, the same name given twice
// gets the same one, a plain name keeps its own spelling unless another spelling
// took it first, names of one DOS stem have one host stem, and the slot and string
// forms agree.
#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_drive.h"
#include "machine/dos/names.h"
#include "machine/dos/short_alias.h"

namespace {

std::vector<std::string_view> LinesOf(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t end = std::min(text.find('\n'), text.size());
    if (end > 0) lines.push_back(text.substr(0, end));
    text.remove_prefix(std::min(end + 1, text.size()));
  }
  return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  using namespace machine::dos;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::vector<std::string_view> names = LinesOf(text);
  const std::vector<std::string> strings = ShortNamesOfDirectory(names);
  const std::vector<ShortNameSlot> slots = ShortNameSlotsOfDirectory(names);
  fuzz::Require(strings.size() == names.size() && slots.size() == names.size());
  std::map<std::string, std::string_view> owner;
  std::map<std::string_view, std::string_view> host_stem_of;  // DOS stem -> host stem
  for (std::size_t i = 0; i < names.size(); ++i) {
    fuzz::Require(NameIn(slots[i]) == strings[i]);
    fuzz::Require(IsValidShortName(strings[i]));
    const auto [it, inserted] = owner.emplace(strings[i], names[i]);
    fuzz::Require(inserted || it->second == names[i]);
    const std::string_view host_stem = SplitHostName(names[i]).stem;
    const auto [stem, new_stem] = host_stem_of.emplace(DosStem(strings[i]), host_stem);
    fuzz::Require(new_stem || stem->second == host_stem);
    if (IsPlainShortName(names[i]) && strings[i].find('~') == std::string::npos) {
      fuzz::Require(strings[i] == UpperAscii(names[i]));
    }
  }
  return 0;
}
