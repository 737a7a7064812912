#include "shell/exit_cleanup.h"

#include <algorithm>
#include <string_view>

#include "catalog/catalog_lock.h"
#include "catalog/current_catalog.h"
#include "machine/console/clock.h"
#include "machine/console/session.h"
#include "machine/console/video.h"
#include "machine/dos/files.h"
#include "machine/dos/text_file.h"
#include "platform/console.h"
#include "platform/screen.h"
#include "platform/swap.h"

namespace shell {

namespace {

constexpr char kBatchName[] = "TAPEIT.BAT";
// The export texts, named from the working directory: the tape software directory
// the program entered at start, which the batch runs in. Its DOS name may have come
// to mean another directory by now (a long-named directory renamed or replaced),
// and a name built from it could also be mangled by DEL (a "%", a blank).
constexpr char kExportTexts[] = "DATA\\*.TXT";

bool AnyEntryMatches(const std::string& pattern) {
  machine::dos::FindData found;
  return machine::dos::FindFirst(pattern, machine::dos::attr::kAll, found) ==
         machine::dos::Error::None;
}

// What a logging pass writes in the working directory while it runs, beside the
// files it deletes itself: the batch being run, and the sort's VAULTIX.111.
bool IsLoggingWorkFile(std::string_view name) { return name == "TAPETMP.BAT" || name == "VAULTIX.111"; }

// The names the batch deletes ("DATA\*.TXT" for the export texts) present now:
// after the batch, those it failed to delete.
std::vector<std::string> WorkFilesPresent(bool another_pass_runs) {
  std::vector<std::string> names;
  for (const char* work_file : {"VAULTIX.111", "VAULTIX.TXT", "TAPESCH.TXT", "TAPETMP.BAT"}) {
    if (another_pass_runs && IsLoggingWorkFile(work_file)) continue;
    if (AnyEntryMatches(work_file)) names.emplace_back(work_file);
  }
  if (AnyEntryMatches(kExportTexts)) names.emplace_back(kExportTexts);
  return names;
}

void StopOn(machine::dos::Error error) {
  if (error != machine::dos::Error::None) machine::RuntimeError(machine::dos::Number(error));
}

void BlankWholeScreen() {
  platform::SetTextWindow(1, 1, 80, 25);
  for (int row = 1; row <= machine::kScreenRows; ++row) {
    for (int column = 1; column <= machine::kScreenColumns; ++column) {
      machine::WriteCell(column, row, {255, 0x00});
    }
  }
  platform::MoveCursor(1, 1);
}

void WriteCleanupBatch(const std::vector<std::string>& lines) {
  machine::dos::TextFile batch;
  StopOn(batch.Create(kBatchName));
  for (const std::string& line : lines) StopOn(batch.WriteLine(line));
  StopOn(batch.Close());
}

// On row 24 in white on red until a key is pressed; from column 20, or as far left
// as the names need (all five fit in 80 columns).
void ShowFilesLeft(const std::vector<std::string>& names) {
  std::string message = "Error - Can't delete";
  for (const std::string& name : names) message += " " + name;
  message += "!";
  const int column = std::max(1, std::min(20, machine::kScreenColumns + 1 - static_cast<int>(message.size())));
  platform::PopMessage(column, 24, 15, 4, message);
}

std::string UpperCaseLetters(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

}  // namespace

std::string DataDirectoryPattern(const std::string& cms_directory, const std::string& pattern) {
  if (cms_directory.empty()) return "DATA\\" + pattern;
  const char last = cms_directory.back();
  const std::string separator = (last == '\\' || last == ':') ? "" : "\\";
  return cms_directory + separator + "DATA\\" + pattern;
}

std::vector<std::string> CleanupBatchLines(bool another_pass_runs) {
  std::vector<std::string> lines{"@ECHO OFF"};
  for (const std::string& name : WorkFilesPresent(another_pass_runs)) lines.push_back("DEL " + name);
  return lines;
}

void ExitCleanup() {
  BlankWholeScreen();
  platform::SetTextColour(14);
  platform::WriteLine("Vaultix v2.1");
  platform::WriteLine("Last Revision: 7/18/93");
  platform::WriteLine();
  std::vector<std::string> left;
  {
    // Held while the batch runs, so that no pass starts in between. A lock that
    // could not be taken tells nothing of a pass here: its files stay too, and are
    // reported as left.
    const machine::dos::Outcome<machine::dos::FileLock> work_files = catalog::LockTapeWorkFiles();
    WriteCleanupBatch(CleanupBatchLines(!work_files.ok()));
    platform::SwapAndRun("temp3$$.$$$", kBatchName);
    left = WorkFilesPresent(work_files.error == machine::dos::Error::LockViolation);
  }
  if (platform::SwapFinish() == 0) machine::EndProgram(0);
  // The interpreter's own message for a DEL that failed stands above this one.
  if (!left.empty()) ShowFilesLeft(left);
  machine::Delay(500);
  platform::ShowCursor();
  platform::SetTextColour(14);
  platform::ClearScreen();
  platform::WriteLine();
  if (AnyEntryMatches("DATA\\*.DBF")) {
    const std::string notice =
        "You have a .DBF file(s) in " + UpperCaseLetters(DataDirectoryPattern(catalog::CmsDirectory, ""));
    // The pattern helper ends in "DATA\"; the notice names the directory itself.
    platform::PutText(1, 10, 15, 0, notice.substr(0, notice.size() - 1));
  }
  machine::EndProgram(left.empty() ? 0 : 1);
}

}  // namespace shell
