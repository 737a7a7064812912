// What a key does to the viewer's page: the new top line, whether the page is drawn
// again, whether the viewer ends.
#pragma once

#include <cstdint>

namespace browse {

constexpr int32_t kPageRows = 23;

struct PageTurn {
  int32_t top;
  bool redraw;
  bool end;
};

PageTurn TurnPage(int32_t top, int32_t total, uint8_t key_code);

}  // namespace browse
