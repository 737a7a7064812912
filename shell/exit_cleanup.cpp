#include "shell/exit_cleanup.h"

#include "catalog/current_catalog.h"
#include "catalog/tape_batches.h"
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

bool AnyEntryMatches(const std::string& pattern) {
  machine::dos::FindData found;
  return machine::dos::FindFirst(pattern, machine::dos::attr::kAll, found) ==
         machine::dos::Error::None;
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

CleanupBatch PlanCleanupBatch(const std::string& cms_directory) {
  CleanupBatch batch{{"@ECHO OFF"}, {}};
  for (const char* work_file : {"VAULTIX.111", "VAULTIX.TXT", "TAPESCH.TXT", "TAPETMP.BAT"}) {
    if (AnyEntryMatches(work_file)) batch.lines.push_back(std::string("DEL ") + work_file);
  }
  const std::string export_texts = DataDirectoryPattern(cms_directory, "*.TXT");
  if (AnyEntryMatches(export_texts)) {
    // Written as it is, such a name would make DEL take other words for files.
    if (auto line = catalog::BatchLineNaming("DEL", export_texts)) {
      batch.lines.push_back(std::move(*line));
    } else {
      batch.kept.push_back("DATA\\*.TXT");
    }
  }
  return batch;
}

std::string KeptFilesMessage(const std::vector<std::string>& kept) {
  std::string names;
  for (const std::string& name : kept) names += (names.empty() ? "" : ", ") + name;
  return "Error - Work files " + names + " not deleted!";
}

void ExitCleanup() {
  BlankWholeScreen();
  platform::SetTextColour(14);
  platform::WriteLine("Vaultix v2.1");
  platform::WriteLine("Last Revision: 7/18/93");
  platform::WriteLine();
  const CleanupBatch batch = PlanCleanupBatch(catalog::CmsDirectory);
  WriteCleanupBatch(batch.lines);
  platform::SwapAndRun("temp3$$.$$$", 8, 35, 640, 1156, 1, 1, kBatchName);
  if (platform::SwapFinish() == 0) machine::EndProgram(0);
  machine::Delay(500);
  platform::ShowCursor();
  platform::SetTextColour(14);
  platform::ClearScreen();
  platform::WriteLine();
  if (AnyEntryMatches(DataDirectoryPattern(catalog::CmsDirectory, "*.DBF"))) {
    const std::string notice =
        "You have a .DBF file(s) in " + UpperCaseLetters(DataDirectoryPattern(catalog::CmsDirectory, ""));
    // The pattern helper ends in "DATA\"; the notice names the directory itself.
    platform::PutText(1, 10, 15, 0, notice.substr(0, notice.size() - 1));
  }
  if (!batch.kept.empty()) {
    const std::string message = KeptFilesMessage(batch.kept);
    platform::PopMessage(20, 24, 15, 4, message);
    // Once the key is pressed it stays on the last screen, for after the program.
    platform::PutText(20, 24, 15, 4, message);
  }
  machine::EndProgram(0);
}

}  // namespace shell
