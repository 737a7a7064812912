// Running a child program (INT 21h 4Bh). The child runs on a pseudo-terminal of
// 80 x 25 whose output is written on the PC's screen (video memory), as a DOS program
// writes on its parent's; the user's terminal stays on the PC screen throughout. Keys
// waiting in the BIOS keyboard buffer are typed into the child first, after pending
// terminal input is discarded; then what the user types goes to the child.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "machine/dos/error.h"
#include "machine/dos/files.h"

namespace machine {

struct HotKey {
  uint8_t shift_mask = 0;  // shift::k* flags that must be held
  uint8_t scan_code = 0;   // e.g. 35 for H
};

struct ChildOutcome {
  dos::Error start_error = dos::Error::None;  // the program could not be started
  int exit_code = 0;              // 128 + the signal's number when ended by a signal
  bool interrupted = false;       // ended early through the hot key or Cancel
  bool ended_by_signal = false;
};

// Splits a DOS command tail into arguments at blanks.
std::vector<std::string> SplitCommandTail(std::string_view tail);

// Runs the program named by a DOS path (a host executable of any name) with the
// arguments, in the current DOS directory. The screen as the program left it is
// drawn on the terminal before the child starts. What it writes lands on the screen from
// the cursor on, in the attribute given (by default the one under the cursor), read
// as CP437 from a DOS program (a companion, or a name ending in .COM, .EXE or .BAT)
// and as UTF-8 from any other; it stays there after the child ends. With a hot key,
// pressing it ends the child early, with its process group and session.
//
// Headless, the output lands on the screen just the same, and of the scripted keys
// only the hot key is taken, when it is the next one: the rest stay for the program
// after the child.
ChildOutcome RunChild(std::string_view dos_program, const std::vector<std::string>& arguments,
                      std::optional<HotKey> hot_key = std::nullopt,
                      std::optional<uint8_t> attribute = std::nullopt);

// What the last child run by RunChild wrote to its terminal (its first megabyte),
// echo of typed keys included.
const std::string& LastChildOutput();

// Runs the program with its console taken over instead of relayed: what it writes
// goes to on_output as it comes (CR LF line ends, as a terminal gives them), and
// whenever it waits for input it is answered once: a read in line (canonical) mode
// with the answer and a line end, a read in raw mode with the answer alone. Its
// terminal does not echo, so the answers do not show in the output. The screen is
// drawn on the terminal as it stands before the child starts, then it and the
// keyboard are left alone.
//
// "Waits for input": a process of the child's session blocked in read(2) on its
// terminal with nothing typed ahead, as /proc/PID/syscall shows; for a process
// blocked in poll(2)/select(2), or where /proc does not tell, half a second of
// silence.
struct CapturedConsole {
  std::function<void(std::string_view)> on_output;
  std::string answer = "Y";
};
ChildOutcome RunChildCaptured(std::string_view dos_program,
                              const std::vector<std::string>& arguments,
                              const CapturedConsole& console);

// Runs the program as a command interpreter starts one: in the current DOS
// directory with the child environment, its standard input and output the given
// DOS handles (a redirection target, the null device, or the standard handles
// themselves), its standard error ours; waits for it to end. The screen and the
// keyboard are left alone. start_error tells why the program did not start.
ChildOutcome RunWithStandardHandles(std::string_view dos_program,
                                    const std::vector<std::string>& arguments,
                                    dos::Handle input, dos::Handle output);

}  // namespace machine
