// The work done for one file entry: copying it from the diskette with diskette
// swapping, joining a split file, running and erasing a self-extracting archive,
// and running a program or batch file.
#pragma once

#include <string>
#include <string_view>

namespace install {

// The entry's FileName with spaces removed.
std::string EntryName(int n);
bool IsExecuteEntry(int n);
bool IsArchiveEntry(int n);
bool IsPartList(int n);  // FileName holds ".SI"

// Runs CommandShell with the command tail ("/C copy ..."); the tail's own
// redirections decide where its output goes. Returns the exit code.
int RunShellCommand(std::string_view tail);

// Makes the directory the current drive and directory; one that cannot be entered
// stops the program with the run-time error report.
void EnterDirectory(std::string_view path);
// TargetPath + "\" + SubDir, spaces removed (TargetPath alone when SubDir is blank).
std::string EntryDirectory(int n);
void EnterEntryDirectory(int n);

// Opens the status window with the text at (2, 1) and the label over its start,
// blinking when asked.
void ShowStatus(std::string_view text, std::string_view label, bool blinking);

// Copies the entry's file into its directory, asking for the next diskette when the
// file is not on the one in the drive. Sets StepFailed on Esc at the swap, or when
// the file did not arrive.
enum class CopyResult { kCopied, kSwapLeft, kNotArrived };
CopyResult CopyEntry(int n);

constexpr int kJoinListMissing = 1001;
// The signature is wrong, or the parts cannot be joined as listed: a part named
// twice, or a part that is the part list or the joined file itself (each part is
// deleted once it is joined, and the joined file is created empty).
constexpr int kJoinBadFormat = 1002;
constexpr int kJoinPartMissing = 1003;
constexpr std::string_view kPartListSignature = "Orvanne Software PARTSPAN Utility V1.00";
constexpr std::size_t kJoinBlock = 4096;

struct JoinOutcome {
  int result = 0;
  std::string joined_name;
};
// Gathers the parts named in the entry's part list into the current directory and
// joins them.
JoinOutcome JoinParts(int n);

// Runs the entry's file as a self-extracting archive; sets ExtractResult.
void ExtractArchive(int n);
void EraseArchive(int n);

// Runs the entry's program, or its batch file through CommandShell, with EntryText
// as arguments, then paints the main screen again.
void ExecuteEntry(int n);

}  // namespace install
