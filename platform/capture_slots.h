// The capture slots' life: emptied when the screen services start.
#pragma once

namespace platform {

void ClearCaptures();

}  // namespace platform
