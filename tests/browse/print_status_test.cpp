#include <gtest/gtest.h>

#include "browse/printer_report.h"

namespace browse {
namespace {

// Bits: 80 not busy, 20 out of paper, 10 selected, 08 I/O error; 40, 04, 02 and 01
// are never looked at.
TEST(ClassifyPrinterStatus, TheClassesInTheirOrder) {
  struct Case {
    uint8_t status;
    PrinterState state;
  };
  const Case cases[] = {
      {0x90, kReady},       // not busy, selected
      {0xD7, kReady},       // the same with every ignored bit set
      {0xD0, kReady},       // acknowledge
      {0x91, kReady},       // time-out alone is not looked at
      {0xB0, kOutOfPaper},  // ready but for the paper
      {0x20, kOutOfPaper},  // paper comes before off line and busy
      {0x38, kOutOfPaper},  // and before the I/O error
      {0xA8, kOutOfPaper},
      {0x80, kOffLine},     // not selected
      {0x00, kOffLine},     // not selected comes before busy
      {0x88, kOffLine},     // and before the I/O error
      {0x01, kOffLine},     // a printer that is not there
      {0x10, kBusy},        // selected, busy
      {0x18, kBusy},        // busy comes before the I/O error
      {0x5F, kBusy},
      {0x98, kIoError},     // not busy, selected, error
      {0xDF, kIoError},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ClassifyPrinterStatus(c.status), c.state) << "status " << std::hex << int(c.status);
  }
}

TEST(ClassifyPrinterStatus, OnlyTheFourBitsDecide) {
  for (int status = 0; status < 256; ++status) {
    const auto looked_at = static_cast<uint8_t>(status & 0xB8);
    EXPECT_EQ(ClassifyPrinterStatus(static_cast<uint8_t>(status)), ClassifyPrinterStatus(looked_at))
        << "status " << std::hex << status;
  }
}

}  // namespace
}  // namespace browse
