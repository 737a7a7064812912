// The look the catalog program's two menus share: one column of items numbered
// 1 to n, centred, the half-block frame, Esc moving to the last item, and the
// colours of the display.
#pragma once

#include <initializer_list>
#include <string>

#include "platform/menu.h"

namespace browse {

platform::MenuDefinition CatalogMenu(const std::string& subtitle,
                                     std::initializer_list<const char*> items, uint8_t top_row);

}  // namespace browse
