// The file list: each entry's question and steps in order, until a step fails,
// then the success window.
#include <string>

#include "install/config_block.h"
#include "install/config_values.h"
#include "install/driver.h"
#include "install/keys.h"
#include "install/prompts.h"
#include "install/screen.h"
#include "install/text.h"
#include "install/transfer.h"

namespace install {
namespace {

bool Failed() { return Run().step_failed || Run().extract_result != 0; }

// A copy or archive entry with a question is handled only on Yes.
bool EntryWanted(int n) {
  const std::string question = ExpandMacros(FieldText(EntryTextOf(n)));
  if (Trim(question).empty() || IsExecuteEntry(n)) return true;
  return AskYesNo(TrimRight(question), 'Y', 12, ColourOf(Colour::kScreen));
}

void InstallEntry(int n) {
  RunState& run = Run();
  if (!EntryWanted(n)) return;
  const CopyResult copied = IsExecuteEntry(n) ? CopyResult::kCopied : CopyEntry(n);
  // The join follows a swap left with Esc as well: its box tells that the part list
  // did not come. Esc still stops the list, whatever the join finds.
  if (copied != CopyResult::kNotArrived && IsPartList(n)) {
    const JoinOutcome joined = JoinParts(n);
    if (joined.result != 0) run.step_failed = true;
    if (!run.step_failed) SetFieldText(FileNameOf(n), joined.joined_name);
  }
  if (run.step_failed) return;
  if (IsArchiveEntry(n)) {
    ExtractArchive(n);
    EraseArchive(n);
  } else if (IsExecuteEntry(n)) {
    ExecuteEntry(n);
  }
}

}  // namespace

bool InstallFileList() {
  RunState& run = Run();
  for (int n = 1; n <= run.file_count && !Failed(); ++n) InstallEntry(n);
  Beep(0);
  const uint8_t screen = ColourOf(Colour::kScreen);
  if (Failed() || run.file_count == 0) {
    const uint8_t message = ColourOf(Colour::kMessage);
    if (run.file_count == 0) {
      ShowMessage("No Executable Files to Copy - Installation Aborted", message);
      run.aborted = true;
    }
    FlushKeys();
    GetKeyCode();
    ShowMessage(FieldText(kFooterLine), message);
  } else {
    OpenWindow(run.status_window, false, true);
    WriteInWindow(run.status_window, "       All Files Successfully Installed   ", run.status_window.colour, 2, 1);
    WaitSeconds(2);
  }
  CloseWindow(run.status_window, screen);
  return !Failed();
}

}  // namespace install
