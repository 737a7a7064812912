// A headless screen with the toolkit started on it, colour or monochrome.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "machine/console/headless.h"
#include "machine/console/session.h"
#include "machine/console/video.h"
#include "platform/screen.h"

namespace platform::testing {

inline void StartScreen(int mode = 3) {
  machine::StartHeadless(mode);
  StartScreenServices();
}

class ColourScreen : public ::testing::Test {
 protected:
  void SetUp() override { StartScreen(3); }
};

inline uint8_t CharAt(int x, int y) { return machine::ReadCell(x, y).character; }
inline uint8_t AttrAt(int x, int y) { return machine::ReadCell(x, y).attribute; }
inline std::string Text(int x, int y, int length) { return machine::headless::TextAt(x, y, length); }

// Fills the screen with a pattern, so that what a pop-up leaves behind shows.
inline void FillPattern() {
  for (int y = 1; y <= machine::kScreenRows; ++y)
    for (int x = 1; x <= machine::kScreenColumns; ++x)
      machine::WriteCell(x, y, {static_cast<uint8_t>('A' + (x + y) % 26), static_cast<uint8_t>(x % 16 + 16 * (y % 8))});
}

}  // namespace platform::testing
