#include "install/config_block.h"

#include <algorithm>

namespace install {

extern ConfigBytes gBuiltInBlock;  // product_block.cpp

namespace {
ConfigBytes gConfig{};
}

std::string ReadText(const ConfigBytes& block, TextField field) {
  const std::size_t count = std::min<std::size_t>(block[field.offset], field.room);
  const auto first = block.begin() + field.offset + 1;
  return std::string(first, first + static_cast<std::ptrdiff_t>(count));
}

void WriteText(ConfigBytes& block, TextField field, std::string_view text) {
  const std::size_t count = std::min<std::size_t>(text.size(), field.room);
  block[field.offset] = static_cast<uint8_t>(count);
  std::copy_n(text.begin(), count, block.begin() + field.offset + 1);
}

ConfigBytes ReadBuiltInBlock() {
  const volatile uint8_t* source = gBuiltInBlock.data();
  ConfigBytes copy{};
  for (std::size_t i = 0; i < kBlockSize; ++i) copy[i] = source[i];
  return copy;
}

ConfigBytes& Config() { return gConfig; }
void LoadBuiltInConfig() { gConfig = ReadBuiltInBlock(); }

std::string FieldText(TextField field) { return ReadText(gConfig, field); }
void SetFieldText(TextField field, std::string_view text) { WriteText(gConfig, field, text); }
std::string LineText(LineList list, int n) { return ReadText(gConfig, LineOf(list, n)); }
bool FlagSet(uint16_t offset) { return gConfig[offset] == 'Y'; }
uint8_t ColourOf(Colour role) { return gConfig[kColours + static_cast<int>(role)]; }
char EntryKind(int n) { return static_cast<char>(gConfig[EntryKindOf(n)]); }

}  // namespace install
