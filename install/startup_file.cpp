#include "install/startup_file.h"

#include "install/keys.h"
#include "install/paths.h"
#include "install/prompts.h"
#include "machine/console/session.h"
#include "machine/dos/files.h"

namespace install {
namespace dos = machine::dos;
namespace {

constexpr char kArea[] = "TARGET";

void Check(dos::Error error) {
  if (error != dos::Error::None) machine::RuntimeError(dos::Number(error));
}

bool WriteFresh(const StartupFile& file, const FreshWriter& fresh) {
  // A file that is there but cannot be read is not replaced by an empty start.
  if (FileExists(file.path)) {
    ShowError("Error - Cannot update " + file.name, kArea);
    return false;
  }
  dos::TextFile out;
  if (out.Create(file.path) != dos::Error::None) {
    ShowError("Error - Cannot create " + file.name, kArea);
    return false;
  }
  fresh(out);
  Check(out.Close());
  return true;
}

bool WriteFromBackup(const StartupFile& file, const LineRewriter& rewrite) {
  dos::IgnoreError(dos::Delete(file.backup));
  if (dos::Rename(file.path, file.backup) != dos::Error::None) {
    ShowError("Error - Cannot update " + file.name, kArea);
    return false;
  }
  dos::TextFile out;
  if (out.Create(file.path) != dos::Error::None) {
    dos::IgnoreError(dos::Rename(file.backup, file.path));
    ShowError("Error - Cannot update " + file.name, kArea);
    return false;
  }
  dos::TextFile in;
  Check(in.OpenForReading(file.backup));
  rewrite(in, out);
  Check(in.Close());
  Check(out.Close());
  return true;
}

}  // namespace

void WriteLineOrStop(dos::TextFile& out, std::string_view line) { Check(out.WriteLine(line)); }

void RewriteStartupFile(const StartupFile& file, const FreshWriter& fresh, const LineRewriter& rewrite) {
  bool opened = false;
  {
    dos::TextFile probe;
    opened = probe.OpenForReading(file.path) == dos::Error::None;
  }
  if (opened ? WriteFromBackup(file, rewrite) : WriteFresh(file, fresh)) Beep(0);
}

}  // namespace install
