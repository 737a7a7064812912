// A headless console with the product's block loaded and the library started, for
// tests that read the screen's cells and feed BIOS key words.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "install/config_block.h"
#include "install/location.h"
#include "machine/console/headless.h"
#include "machine/console/session.h"
#include "machine/console/video.h"

namespace install::testing {

class HeadlessScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("VAULTIX_SPEED", "0", 1);
    machine::StartHeadless();
    LoadBuiltInConfig();
    StartLibrary();
  }
  void TearDown() override { LoadBuiltInConfig(); }

  static std::string Text(int column, int row, int length) {
    return machine::headless::TextAt(column, row, length);
  }
  static uint8_t Colour(int column, int row) { return machine::headless::AttributeAt(column, row); }
  static uint8_t Char(int column, int row) { return static_cast<uint8_t>(Text(column, row, 1)[0]); }
  // Every cell of the rectangle has the colour.
  static bool AreaColoured(int column, int row, int width, int height, uint8_t colour) {
    for (int r = row; r < row + height; ++r)
      for (int c = column; c < column + width; ++c)
        if (Colour(c, r) != colour) return false;
    return true;
  }
};

}  // namespace install::testing
