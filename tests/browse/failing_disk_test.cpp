// "Write to Text File" and "Create DBF file" run with each of their host calls
// failing in turn (a full disk, a broken one, a refused one): the catalog never
// changes, the report the user keeps is the earlier one or the whole new one, and a
// run that met the failure tells the user instead of ending as if all went well.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <set>
#include <string>

#include "browse/commands.h"
#include "catalog/current_catalog.h"
#include "machine/console/headless.h"
#include "machine/console/session.h"
#include "machine/dos/environment.h"
#include "tests/browse/catalog_bytes.h"
#include "tests/support/dos_sandbox.h"
#include "tests/support/failing_host_calls.h"

namespace browse {
namespace {

namespace fs = std::filesystem;
using browse_test::DataBytes;
using browse_test::IndexBytes;
using browse_test::Record;

// How a run ended, as the user saw it: done, or the text of the message on row 24
// or of the run-time error.
struct RunSeen {
  bool done = true;
  std::string text;
};

RunSeen RunCommand(void (*command)()) {
  try {
    command();
  } catch (const machine::headless::KeysExhausted&) {
    std::string shown = machine::headless::TextAt(20, 24, 61);
    shown.erase(shown.find_last_not_of(' ') + 1);
    return {false, shown};
  } catch (const machine::ProgramEnded& ended) {
    return {false, ended.report};
  }
  return {};
}

// The entries of a directory, names only.
std::set<std::string> Entries(const fs::path& directory) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(directory)) names.insert(entry.path().filename().string());
  return names;
}

const std::string kData = DataBytes({Record("AUTOEXEC.BAT", 1024, "start-up", 0), Record("CONFIG.SYS ", 512, "", 1)});
const std::string kIndex = IndexBytes({"Monday", "Tuesday"});

class FailingDiskListing : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    unsetenv("COMSPEC");  // the interpreter installed with the programs
    machine::dos::ResetEnvironment();
    catalog::CommandLineParameter = "CAT";
    catalog::CurrentDataName.clear();
  }
  void TearDown() override {
    catalog::CommandLineParameter.clear();
    catalog::CurrentDataName.clear();
    machine::dos::ResetEnvironment();
  }
  void Restore(const std::string& report) const {
    fs::remove_all(sandbox_.Host("DATA"));
    sandbox_.WriteFile("DATA/CAT.DTA", kData);
    sandbox_.WriteFile("DATA/CAT.IND", kIndex);
    sandbox_.WriteFile("TAPECAT.TXT", report);
    if (report.empty()) fs::remove(sandbox_.Host("TAPECAT.TXT"));
  }
  void ExpectCatalogAsItWas(int n) const {
    EXPECT_EQ(sandbox_.ReadFile("DATA/CAT.DTA"), kData) << "call " << n;
    EXPECT_EQ(sandbox_.ReadFile("DATA/CAT.IND"), kIndex) << "call " << n;
  }

  test_support::DosSandbox sandbox_;
};

TEST_P(FailingDiskListing, WriteToTextFileKeepsTheEarlierReportOrWritesTheWholeNewOne) {
  const std::string earlier = "earlier report\r\n";
  Restore(earlier);
  ASSERT_TRUE(RunCommand(WriteTextReport).done);
  const std::string report = sandbox_.ReadFile("TAPECAT.TXT");
  ASSERT_NE(report, earlier);
  const std::set<std::string> entries = Entries(sandbox_.root());

  test_support::EveryHostCallFailing(
      GetParam(), [&] { Restore(earlier); }, [] { return RunCommand(WriteTextReport); },
      [&](int n, bool failed, const RunSeen& seen) {
        ExpectCatalogAsItWas(n);
        const std::string now = sandbox_.ReadFile("TAPECAT.TXT");
        EXPECT_TRUE(now == earlier || now == report) << "call " << n << " left " << now.size() << " bytes";
        EXPECT_EQ(Entries(sandbox_.root()), entries) << "call " << n << ": a work file left";
        if (!failed || seen.done) {
          EXPECT_TRUE(seen.done) << seen.text;
          EXPECT_EQ(now, report) << "call " << n << ": ended as if done";
        } else {
          EXPECT_FALSE(seen.text.empty()) << "call " << n;
        }
      });
}

// The export text is a work file (the exit deletes it); the table is the user's.
TEST_P(FailingDiskListing, CreateDbfMakesTheWholeTableOrSaysItDidNot) {
  Restore("");
  ASSERT_TRUE(RunCommand(ExportDbf).done);
  const std::string table = sandbox_.ReadFile("DATA/CAT.DBF");
  ASSERT_FALSE(table.empty());

  test_support::EveryHostCallFailing(
      GetParam(), [&] { Restore(""); }, [] { return RunCommand(ExportDbf); },
      [&](int n, bool failed, const RunSeen& seen) {
        ExpectCatalogAsItWas(n);
        const bool made = fs::exists(sandbox_.Host("DATA/CAT.DBF"));
        if (made) EXPECT_EQ(sandbox_.ReadFile("DATA/CAT.DBF"), table) << "call " << n;
        if (!failed || seen.done) {
          EXPECT_TRUE(seen.done) << seen.text;
          EXPECT_TRUE(made) << "call " << n << ": ended as if done, no table";
        } else {
          EXPECT_FALSE(seen.text.empty()) << "call " << n;
        }
      });
}

INSTANTIATE_TEST_SUITE_P(EachHostFailure, FailingDiskListing, ::testing::ValuesIn(test_support::kHostFailures),
                         test_support::HostFailureName);

}  // namespace
}  // namespace browse
