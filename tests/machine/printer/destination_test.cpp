#include "machine/printer/destination.h"

#include <gtest/gtest.h>

namespace machine::printer {
namespace {

TEST(PrinterDestination, SettingsOfDosLpt1) {
  struct Case {
    const char* setting;
    DestinationKind kind;
    const char* name;
  };
  const Case cases[] = {
      {"", DestinationKind::kPrintSystem, ""},
      {"cups", DestinationKind::kPrintSystem, ""},
      {"cups:Office_Laser", DestinationKind::kPrintSystem, "Office_Laser"},
      {"file:/tmp/report.prn", DestinationKind::kFile, "/tmp/report.prn"},
      {"file:relative.prn", DestinationKind::kFile, "relative.prn"},
      {"/dev/usb/lp0", DestinationKind::kDevice, "/dev/usb/lp0"},
      {"/dev/lp0", DestinationKind::kDevice, "/dev/lp0"},
  };
  for (const Case& c : cases) {
    const Destination destination = ParseDestination(c.setting);
    EXPECT_EQ(destination.kind, c.kind) << c.setting;
    EXPECT_EQ(destination.name, c.name) << c.setting;
  }
}

TEST(PrinterDestination, UnsetMeansTheDefaultQueue) {
  unsetenv("DOS_LPT1");
  const Destination destination = ConfiguredDestination();
  EXPECT_EQ(destination.kind, DestinationKind::kPrintSystem);
  EXPECT_EQ(destination.name, "");
  setenv("DOS_LPT1", "file:/x/y", 1);
  EXPECT_EQ(ConfiguredDestination().kind, DestinationKind::kFile);
  unsetenv("DOS_LPT1");
}

}  // namespace
}  // namespace machine::printer
