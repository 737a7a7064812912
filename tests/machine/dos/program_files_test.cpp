#include <unistd.h>

#include "temp_drive.h"

namespace machine::dos::testing {
namespace {

using ProgramFilesTest = TempDriveTest;

// DOS has no execute bit: what makes a file a program is its extension, so a copy
// of a program made through DOS must start on the host too.
TEST_F(ProgramFilesTest, CreatedProgramsCanBeStartedOtherFilesCannot) {
  const struct {
    const char* name;
    bool executable;
  } cases[] = {{"VAULTIX.EXE", true}, {"kelbobl.com", true}, {"TAPE1.BAT", true},
               {"DATA.TXT", false},   {"DATA", false},       {"EXE", false}};
  for (const auto& c : cases) {
    const Outcome<Handle> created = Create(c.name);
    ASSERT_TRUE(created.ok()) << c.name;
    IgnoreError(Close(created.value));
    const Outcome<std::string> host = HostPath(c.name);
    ASSERT_TRUE(host.ok());
    EXPECT_EQ(access(host.value.c_str(), X_OK) == 0, c.executable) << c.name;
  }
}

}  // namespace
}  // namespace machine::dos::testing
