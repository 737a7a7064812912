// The installer's text macros: the input's first byte gives the length of the text
// to expand, the bytes after the text are written over the product's block (whose
// fields the macros read). The text fields of the block are expanded too.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/install_setting.h"
#include "install/config_values.h"

namespace {

void Expand(std::string_view text) {
  const std::string expanded = install::ExpandMacros(text);
  fuzz::Require(expanded.size() <= 255);
  if (text.find(install::kMacroMarker) == std::string_view::npos) fuzz::Require(expanded == text.substr(0, 255));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, std::size_t size) {
  using namespace install;
  fuzz::StartInstaller();
  if (size == 0) return 0;
  const std::size_t length = std::min<std::size_t>(bytes[0], size - 1);
  const std::string_view text = fuzz::AsText(bytes + 1, length);
  LoadBuiltInConfig();
  std::copy_n(bytes + 1 + length, std::min(size - 1 - length, kBlockSize), Config().begin());
  Expand(text);
  for (const LineList list : {kAutoexecLines, kConfigLines, kStartScreen, kRebootScreen}) {
    for (int n = 1; n <= kListLines; ++n) Expand(LineText(list, n));
  }
  for (int n = 1; n <= kFileEntries; ++n) Expand(FieldText(EntryTextOf(n)));
  return 0;
}
