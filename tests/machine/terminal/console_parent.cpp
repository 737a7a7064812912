// A program on the console for the end-to-end test: draws a screen, waits for a
// key, runs the child program given as its first argument (a host path, run under
// its DOS path on the default drive setting) with the rest as arguments and
// Alt-H as hot key, shows how the child ended on row 24, waits for another key and
// ends.
#include <string>
#include <vector>

#include "machine/console/keyboard.h"
#include "machine/console/session.h"
#include "machine/console/video.h"
#include "machine/dos/files.h"
#include "machine/process/child.h"
#include "machine/terminal/terminal.h"

namespace {

void Put(int column, int row, const std::string& text, uint8_t attribute) {
  for (size_t i = 0; i < text.size(); ++i) {
    machine::WriteCell(column + static_cast<int>(i), row,
                       {static_cast<uint8_t>(text[i]), attribute});
  }
}

void DrawScreen() {
  for (int row = 1; row <= machine::kScreenRows; ++row) {
    for (int column = 1; column <= machine::kScreenColumns; ++column) {
      machine::WriteCell(column, row, {0xB0, 0x17});
    }
  }
  Put(20, 5, "\xC9\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xBB", 0x1F);
  Put(20, 6, "\xBA PARENT SCREEN \xBA", 0x1F);
  Put(20, 7, "\xC8\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xBC", 0x1F);
  Put(1, 25, " Alt-H ends the child ", 0x70);
  Put(30, 12, "red on green", 0x24);
  machine::SetCursorPosition(10, 20);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  machine::StartTerminal();
  DrawScreen();
  machine::ReadKey();
  std::vector<std::string> arguments(argv + 2, argv + argc);
  machine::ChildOutcome outcome =
      machine::RunChild(machine::dos::DosPathOf(argv[1]).value, arguments, machine::HotKey{machine::shift::kAlt, 35});
  if (outcome.start_error != machine::dos::Error::None) machine::EndProgram(3);
  if (outcome.interrupted) Put(1, 24, "interrupted", 0x07);
  machine::ReadKey();
  machine::EndProgram(outcome.exit_code);
}
