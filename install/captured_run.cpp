#include "install/captured_run.h"

#include <string>

#include "install/screen.h"
#include "machine/console/session.h"
#include "machine/console/video.h"
#include "machine/process/child.h"

namespace install {
namespace {

constexpr int kLastColumn = 80;
constexpr std::size_t kMaxProgramPath = 79;
constexpr char kAnswer[] = "Y";

void ClearFrom(int column, int row) {
  for (int c = column; c <= kLastColumn; ++c) machine::WriteCell(c, row, {' ', TextColour()});
}

void ShowCharacter(CaptureLine& line, uint8_t c) {
  const int column = line.origin_column + line.offset;
  if (column <= kLastColumn) {
    machine::WriteCell(column, line.row, {c, TextColour()});
  } else {
    // Past the row's end the last column flickers while output goes on.
    machine::WriteCell(kLastColumn, line.row,
                       {static_cast<uint8_t>(column % 2 == 1 ? 'o' : 'O'), TextColour()});
  }
  ++line.offset;
}

}  // namespace

void StartCapture() {}

// A carriage return starts a new line; the line is cleared when its first shown
// character comes, so the last line stays on view after the child's final line end.
void ShowCapturedOutput(CaptureLine& line, std::string_view bytes) {
  for (char byte : bytes) {
    const auto c = static_cast<uint8_t>(byte);
    if (c == '\r') {
      line.offset = 0;
      continue;
    }
    if (c < 32) continue;
    if (line.offset == 0) ClearFrom(line.origin_column, line.row);
    ShowCharacter(line, c);
  }
}

uint16_t RunCaptured(int column, int row, std::string_view program) {
  CaptureLine line{column, row, 0};
  machine::CapturedConsole console;
  console.answer = kAnswer;
  console.on_output = [&line](std::string_view bytes) {
    ShowCapturedOutput(line, bytes);
    machine::Refresh();
  };
  const std::string path(program.substr(0, kMaxProgramPath));
  const machine::ChildOutcome outcome = machine::RunChildCaptured(path, {}, console);
  uint16_t result = outcome.start_error != machine::dos::Error::None
                        ? static_cast<uint16_t>(outcome.start_error)
                        : static_cast<uint16_t>(outcome.exit_code);
  if (result == 0 && outcome.ended_by_signal) result = 1;  // killed is never success
  if (result == 0) ClearFrom(column, row);
  return result;
}

}  // namespace install
