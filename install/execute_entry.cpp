// Execute entries: a program or batch file run in the entry's directory, from the
// diskette or, when the entry before copied a file of the same name, that copy.
#include <string>

#include "install/config_block.h"
#include "install/config_values.h"
#include "install/driver.h"
#include "install/transfer.h"
#include "machine/process/child.h"

namespace install {

void ExecuteEntry(int n) {
  EnterEntryDirectory(n);
  const std::string name = EntryName(n);
  const bool copied_before = n > 1 && FieldText(FileNameOf(n - 1)) == FieldText(FileNameOf(n));
  const std::string program = copied_before ? name : std::string(1, Run().source_drive) + ":\\" + name;
  const std::string arguments = ExpandMacros(FieldText(EntryTextOf(n)));
  if (FieldText(FileNameOf(n)).find(".BAT") != std::string::npos)
    RunShellCommand("/C " + program + " " + arguments);
  else
    machine::RunChild(program, machine::SplitCommandTail(arguments));
  ShowMainScreen();
}

}  // namespace install
