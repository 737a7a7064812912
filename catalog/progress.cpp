#include "catalog/progress.h"

#include <chrono>

#include "machine/console/session.h"
#include "platform/screen.h"

namespace catalog {
namespace {

constexpr auto kRefreshInterval = std::chrono::milliseconds(40);

std::chrono::steady_clock::time_point last_refresh;

}  // namespace

void ShowProgress(int x, int y, int fg, int bg, std::string_view text) {
  platform::PutText(x, y, fg, bg, text);
  const auto now = std::chrono::steady_clock::now();
  if (now - last_refresh < kRefreshInterval) return;
  last_refresh = now;
  machine::Refresh();
}

}  // namespace catalog
