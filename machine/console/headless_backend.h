// The headless backend: scripted input, no display, a bell counter.
#pragma once

#include <memory>

#include "machine/console/backend.h"

namespace machine {

std::unique_ptr<ConsoleBackend> MakeHeadlessBackend();

}  // namespace machine
