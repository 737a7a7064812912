#include <gtest/gtest.h>

#include "catalog/current_catalog.h"
#include "machine/console/headless.h"
#include "machine/console/key_codes.h"
#include "tests/support/dos_sandbox.h"

namespace {

namespace key = machine::key;

struct SelectionCase {
  const char* parameter;
  const char* typed;  // nullptr: Esc in the picker; "": Enter on the highlighted entry
  const char* data_name;
};

// DATA holds BACKUP1.DTA, so Enter on the first entry picks it.
TEST(SelectDataFile, TakesTheParameterOrThePickersChoice) {
  const SelectionCase cases[] = {
      {"C:\\ARCHIVE\\MYCATALOG.DTA", nullptr, "DATA\\MYCATALO"},
      {"", nullptr, ""},
      {"", "", "DATA\\BACKUP1"},
      {"", "NEWCAT", "DATA\\NEWCAT"},
      {"", "C:\\CATS\\ARCH", "\\CATS\\ARCH"},
  };
  for (const SelectionCase& c : cases) {
    test_support::DosSandbox sandbox;
    sandbox.WriteFile("DATA/BACKUP1.DTA", "");
    catalog::CurrentDataName = "DATA\\BEFORE";
    catalog::CommandLineParameter = c.parameter;
    if (c.typed == nullptr) {
      machine::headless::QueueKey(key::kEscape);
    } else {
      machine::headless::QueueText(c.typed);
      machine::headless::QueueKey(key::kEnter);
    }
    EXPECT_EQ(catalog::SelectDataFile(), *c.data_name != '\0');
    EXPECT_EQ(catalog::CurrentDataName, c.data_name) << c.parameter << "|" << (c.typed ? c.typed : "Esc");
    catalog::CommandLineParameter.clear();
  }
}

}  // namespace
