// The installer's reading of a split file's part list (the input), as the file
// entry PARTS.SI in the current directory. The parts PART1, PART2.DAT and A.B are
// there; any other part is asked for and the question is answered with Esc.
#include <cstddef>
#include <cstdint>
#include <filesystem>

#include "fuzz/install_setting.h"
#include "install/driver.h"
#include "install/text.h"
#include "install/transfer.h"

namespace {

void ClearDrive(const std::filesystem::path& drive) {
  for (const auto& entry : std::filesystem::directory_iterator(drive)) std::filesystem::remove_all(entry.path());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, std::size_t size) {
  using namespace install;
  fuzz::StartInstaller();
  const std::filesystem::path& drive = fuzz::FuzzDrive();
  ClearDrive(drive);
  std::filesystem::current_path(drive);
  machine::dos::ResetDrives();
  fuzz::WriteHostFile("PARTS.SI", std::span(bytes, size));
  fuzz::WriteHostFile("PART1", "first part\r\n");
  fuzz::WriteHostFile("PART2.DAT", std::string(5000, 'b'));
  fuzz::WriteHostFile("A.B", "");
  LoadBuiltInConfig();
  SetFieldText(FileNameOf(1), PadRight("PARTS.SI", 12));
  fuzz::RunInstallerSteps([] {
    Run() = RunState{};
    Run().source_drive = 'C';
    const JoinOutcome outcome = JoinParts(1);
    fuzz::Require(outcome.result == 0 || outcome.result == kJoinListMissing ||
                  outcome.result == kJoinBadFormat || outcome.result == kJoinPartMissing);
  });
  return 0;
}
