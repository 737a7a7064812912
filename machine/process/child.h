// Running a child program (INT 21h 4Bh). The child runs on a pseudo-terminal that is
// relayed to the user's terminal while the parent is out of full-screen mode; the
// screen is redrawn from video memory afterwards. Keys waiting in the BIOS keyboard
// buffer are typed into the child first, after pending terminal input is discarded.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "machine/dos/error.h"

namespace machine {

struct HotKey {
  uint8_t shift_mask = 0;  // shift::k* flags that must be held
  uint8_t scan_code = 0;   // e.g. 35 for H
};

struct ChildOutcome {
  dos::Error start_error = dos::Error::None;  // the program could not be started
  int exit_code = 0;
  bool interrupted = false;       // ended early through the hot key or Cancel
  bool ended_by_signal = false;
};

// Splits a DOS command tail into arguments at blanks.
std::vector<std::string> SplitCommandTail(std::string_view tail);

// Runs the program named by a DOS path (a host executable of any name) with the
// arguments, in the current DOS directory, relayed to the terminal. With a hot key,
// pressing it ends the child early.
ChildOutcome RunChild(std::string_view dos_program, const std::vector<std::string>& arguments,
                      std::optional<HotKey> hot_key = std::nullopt);

// Runs the program with its console taken over instead of relayed: what it writes
// goes to on_output as it comes (CR LF line ends, as a terminal gives them), and
// whenever it waits for input it is answered with the given text.
struct CapturedConsole {
  std::function<void(std::string_view)> on_output;
  std::string answer = "Y\r";
};
ChildOutcome RunChildCaptured(std::string_view dos_program,
                              const std::vector<std::string>& arguments,
                              const CapturedConsole& console);

}  // namespace machine
