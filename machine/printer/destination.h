// Where LPT1 goes, from DOS_LPT1.
#pragma once

#include <string>
#include <string_view>

namespace machine::printer {

enum class DestinationKind { kPrintSystem, kDevice, kFile };

struct Destination {
  DestinationKind kind = DestinationKind::kPrintSystem;
  std::string name;  // queue name (empty: the default destination), device or file path
};

// "cups", "cups:NAME", "file:PATH", or a device path; unset or empty means "cups".
Destination ParseDestination(std::string_view setting);
Destination ConfiguredDestination();

}  // namespace machine::printer
