// The installer's configuration block (the input, cut or filled with zero bytes to
// the block's size): every field, list and flag read, and the screens drawn from
// them up to the first question, answered with Esc.
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "fuzz/install_setting.h"
#include "install/config_values.h"
#include "install/driver.h"
#include "install/transfer.h"

namespace {

using namespace install;

void ReadEveryField() {
  for (const TextField field : {kFirstMarker, kShortName, kTitle, kDefaultTarget, kRequiredSpace, kFilesValue,
                                kBuffersValue, kFooterLine, kSecondMarker}) {
    const std::string text = FieldText(field);
    fuzz::Require(text.size() <= field.room);
    DecimalValue(text);
    ConfigBytes copy = Config();
    WriteText(copy, field, text);
    fuzz::Require(ReadText(copy, field) == text);
  }
  for (const LineList list : {kAutoexecLines, kAutoexecNote, kConfigLines, kConfigNote, kStartScreen, kRebootScreen}) {
    const int count = ListCount(list);
    fuzz::Require(count >= 0 && count <= kListLines);
    for (int n = 1; n <= kListLines; ++n) fuzz::Require(LineText(list, n).size() <= list.room);
  }
  const int entries = ListCount(kFileTable);
  fuzz::Require(entries >= 0 && entries <= kFileEntries);
  for (int n = 1; n <= kFileEntries; ++n) {
    fuzz::Require(EntryName(n).find(' ') == std::string::npos);
    IsExecuteEntry(n);
    IsArchiveEntry(n);
    IsPartList(n);
  }
  for (const uint16_t flag : {kRemOutAutoexec, kAddTargetToPath, kOfferReboot}) FlagSet(flag);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, std::size_t size) {
  fuzz::StartInstaller();
  Config().fill(0);
  std::copy_n(bytes, std::min(size, kBlockSize), Config().begin());
  ReadEveryField();
  fuzz::RunInstallerSteps([] {
    StartRun();
    ShowStartScreen();
    AskTargetPath();
    ShowMainScreen();
  });
  return 0;
}
