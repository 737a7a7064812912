// What the failing-disk tests of the catalog commands ask of a run: how it ended as
// the user saw it, and what it left in DATA.
#pragma once

#include <filesystem>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "catalog/commands.h"
#include "machine/console/headless.h"
#include "machine/console/session.h"
#include "platform/screen.h"

namespace catalog::fixture {

namespace fs = std::filesystem;

// How a run ended, as the user saw it.
enum class Ending { kDone, kMessage, kRuntimeError };

struct RunSeen {
  Ending ending = Ending::kDone;
  std::string text;  // the message on row 24 or the run-time error line
};

inline RunSeen RunCommand(void (*command)()) {
  try {
    command();
  } catch (const machine::headless::KeysExhausted&) {
    std::string shown = machine::headless::TextAt(20, 24, 61);
    shown.erase(shown.find_last_not_of(' ') + 1);
    return {Ending::kMessage, shown};
  } catch (const machine::ProgramEnded& ended) {
    return {Ending::kRuntimeError, ended.report};
  }
  return {};
}

inline void LogNewFilesCommand() { LogNewFiles(); }

// The entries of DATA but the catalog's own two files, its path index and its lock
// file, which a failed removal may leave: it holds nothing, and the next writer
// takes it over.
inline std::set<std::string> StrayFilesOfData(const fs::path& data) {
  std::set<std::string> stray;
  for (const auto& entry : fs::directory_iterator(data)) {
    const std::string name = entry.path().filename().string();
    if (name != "CAT.DTA" && name != "CAT.IND" && name != "CAT.LCK" && name != "CAT.DB") stray.insert(name);
  }
  return stray;
}

// What every row asks of a run that met its failure: an error seen, and success
// only with the whole change made.
inline void ExpectFailureTold(const RunSeen& seen, bool changed, int n) {
  if (seen.ending == Ending::kDone) {
    EXPECT_TRUE(changed) << "call " << n << ": ended as if done, the change not made";
  } else {
    EXPECT_FALSE(seen.text.empty()) << "call " << n;
  }
}

// The keys a run left unread.
inline void DropPendingKeys() {
  while (machine::headless::PendingKeys() > 0) platform::ReadKeyCode();
}

}  // namespace catalog::fixture
