#include "machine/printer/destination.h"

#include <cstdlib>

namespace machine::printer {

Destination ParseDestination(std::string_view setting) {
  if (setting.empty() || setting == "cups") return {DestinationKind::kPrintSystem, ""};
  if (setting.starts_with("cups:")) return {DestinationKind::kPrintSystem, std::string(setting.substr(5))};
  if (setting.starts_with("file:")) return {DestinationKind::kFile, std::string(setting.substr(5))};
  return {DestinationKind::kDevice, std::string(setting)};
}

Destination ConfiguredDestination() {
  const char* setting = std::getenv("DOS_LPT1");
  return ParseDestination(setting ? setting : "");
}

}  // namespace machine::printer
