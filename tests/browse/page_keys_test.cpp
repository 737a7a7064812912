#include "browse/page_keys.h"

#include <gtest/gtest.h>

#include "platform/screen.h"

namespace {

using platform::keycode::kEnd;
using platform::keycode::kEscape;
using platform::keycode::kHome;
using platform::keycode::kPageDown;
using platform::keycode::kPageUp;

struct TurnCase {
  int32_t total;
  int32_t top;
  uint8_t key;
  int32_t new_top;
  bool redraw;
};

TEST(TurnPage, TopsAndRedrawsPerKey) {
  const TurnCase cases[] = {
      // 23 lines: nothing moves and nothing is drawn again.
      {23, 0, kPageDown, 0, false}, {23, 0, kEnd, 0, false},
      {23, 0, kPageUp, 0, false},   {23, 0, kHome, 0, false},
      // 24 lines: one step down and back.
      {24, 0, kPageDown, 1, true},  {24, 1, kPageUp, 0, true},
      // 100 lines: 23, 46, 69, then the last page 77.
      {100, 0, kPageDown, 23, true}, {100, 46, kPageDown, 69, true},
      {100, 69, kPageDown, 77, true}, {100, 77, kPageDown, 77, false},
      {100, 0, kEnd, 77, true},      {100, 77, kHome, 0, true},
      {100, 77, kPageUp, 54, true},  {100, 10, kPageUp, 0, true},
      // Any other key draws the same page again.
      {100, 23, 'a', 23, true},      {100, 23, 13, 23, true},
      {100, 23, platform::keycode::kDown, 23, true},
      // An empty file.
      {0, 0, kEnd, 0, false},
  };
  for (const TurnCase& c : cases) {
    const browse::PageTurn turn = browse::TurnPage(c.top, c.total, c.key);
    EXPECT_EQ(turn.top, c.new_top) << c.total << " " << c.top << " " << int(c.key);
    EXPECT_EQ(turn.redraw, c.redraw) << c.total << " " << c.top << " " << int(c.key);
    EXPECT_FALSE(turn.end);
  }
  EXPECT_TRUE(browse::TurnPage(5, 100, kEscape).end);
}

}  // namespace
