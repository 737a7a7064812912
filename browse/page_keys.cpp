#include "browse/page_keys.h"

#include <algorithm>

#include "platform/screen.h"

namespace browse {

PageTurn TurnPage(int32_t top, int32_t total, uint8_t key_code) {
  const int32_t last_page = total - kPageRows;
  switch (key_code) {
    case platform::keycode::kPageUp:
      if (top > 0) return {std::max(top - kPageRows, 0), true, false};
      return {top, false, false};
    case platform::keycode::kPageDown:
      if (last_page > top) return {std::min(top + kPageRows, last_page), true, false};
      return {top, false, false};
    case platform::keycode::kHome:
      if (top > 0) return {0, true, false};
      return {top, false, false};
    case platform::keycode::kEnd:
      if (last_page > top) return {last_page, true, false};
      return {top, false, false};
    case platform::keycode::kEscape:
      return {top, false, true};
    default:
      return {top, true, false};
  }
}

}  // namespace browse
