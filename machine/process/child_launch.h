// What a DOS program start turns into on the host: its host path, the current DOS
// directory as working directory, the child environment.
#pragma once

#include <string_view>
#include <vector>

#include "machine/dos/error.h"
#include "machine/process/child.h"
#include "machine/process/pty_child.h"

namespace machine {

dos::Error PrepareLaunch(std::string_view dos_program, const std::vector<std::string>& arguments,
                         ChildLaunch& launch);

ChildOutcome OutcomeOfWaitStatus(int wait_status);

}  // namespace machine
