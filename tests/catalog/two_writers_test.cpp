// Two programs on one catalog, or in one CMS directory: the second writer is refused
// while the first holds the catalog, nothing the first writes is lost, and readers
// keep working.
#include <gtest/gtest.h>

#include <filesystem>

#include "browse/commands.h"
#include "catalog/commands.h"
#include "machine/console/key_codes.h"
#include "tests/catalog/logging_fixture.h"

namespace catalog {
namespace {

using fixture::InAnotherProgram;
using fixture::Join;
using fixture::Record;

const std::string kCatalogBusy = "Error - DATA\\CAT is being changed by another Vaultix!";
const std::string kTapeBusy = "Error - Another Vaultix is logging a tape here!";

class TwoWriters : public fixture::LoggingFixture {
 protected:
  // At the first host call that changes the disk while this program holds the
  // catalog and `when` holds, `other` runs once, in another program; its outcome
  // is kept in other_outcome_.
  void MeanwhileInAnotherProgram(std::function<bool()> when, std::function<void()> other) {
    machine::dos::host::SetChangeHook([this, when, other] {
      if (!other_outcome_.empty() || !std::filesystem::exists(sandbox_.Host("DATA/CAT.LCK")) || !when()) return;
      other_outcome_ = InAnotherProgram(other);
    });
  }
  bool WorkCopyMade() const { return std::filesystem::exists(sandbox_.Host("DATA/CAT.$$$")); }

  static void Sort() {
    CurrentDataName = "DATA\\CAT";
    SortCatalog();
  }
  static void LogAsAnotherProgram() {
    CurrentDataName.clear();
    LogNewFiles();
  }
  static void Answer(const std::string& text) {
    machine::headless::QueueText(text);
    machine::headless::QueueKey(machine::key::kEnter);
  }

  std::string other_outcome_;
};

// Each answer is written as soon as it is given: a sort in between would have put
// the answers after it into the file it replaced.
TEST_F(TwoWriters, NoDescriptionIsLostToASortInAnotherProgram) {
  const std::string a = Record("A.TXT ", 1, "", 0), b = Record("B.TXT ", 2, "", 0), c = Record("C.TXT ", 3, "", 0);
  sandbox_.WriteFile("DATA/CAT.DTA", Join({c, b, a}));
  for (const char* answer : {"third", "second", "first"}) Answer(answer);
  const std::size_t keys_after_first_answer = machine::headless::PendingKeys() - 6;
  MeanwhileInAnotherProgram(
      [keys_after_first_answer] { return machine::headless::PendingKeys() <= keys_after_first_answer; }, Sort);
  AddDescriptions();
  EXPECT_EQ(other_outcome_, kCatalogBusy);
  EXPECT_EQ(sandbox_.ReadFile("DATA/CAT.DTA"), Join({Record("C.TXT ", 3, "third", 0), Record("B.TXT ", 2, "second", 0),
                                                   Record("A.TXT ", 1, "first", 0)}));

  EXPECT_EQ(InAnotherProgram(Sort), "done") << "free again";
  EXPECT_EQ(sandbox_.ReadFile("DATA/CAT.DTA"), Join({Record("A.TXT ", 1, "first", 0), Record("B.TXT ", 2, "second", 0),
                                                   Record("C.TXT ", 3, "third", 0)}));
}

TEST_F(TwoWriters, DescriptionsAreRefusedWhileASortRuns) {
  sandbox_.WriteFile("DATA/CAT.DTA", Join({Record("B.TXT ", 2, "", 0), Record("A.TXT ", 1, "", 0)}));
  MeanwhileInAnotherProgram([] { return true; }, [] { AddDescriptions(); });
  Sort();
  EXPECT_EQ(other_outcome_, kCatalogBusy);
  EXPECT_EQ(sandbox_.ReadFile("DATA/CAT.DTA"), Join({Record("A.TXT ", 1, "", 0), Record("B.TXT ", 2, "", 0)}));
}

// A sort of the catalog while a pass logs into it, and a pass while a sort runs: the
// second is refused, and the first's catalog is the one it makes alone.
TEST_F(TwoWriters, SortAndLoggingPassRefuseEachOtherAndNoRecordIsLost) {
  ASSERT_TRUE(LogTape());
  const fixture::CatalogFiles clean = Now();
  Restore(before_);
  MeanwhileInAnotherProgram([this] { return WorkCopyMade(); }, Sort);
  EXPECT_TRUE(LogTape());
  EXPECT_EQ(other_outcome_, kCatalogBusy);
  EXPECT_TRUE(Now() == clean) << "every record of the tape logged";

  other_outcome_.clear();
  Restore(before_);
  std::filesystem::remove(sandbox_.Host("TAPETMP.BAT"));
  MeanwhileInAnotherProgram([this] { return WorkCopyMade(); }, LogAsAnotherProgram);
  Sort();
  EXPECT_EQ(other_outcome_, kCatalogBusy);
  EXPECT_FALSE(std::filesystem::exists(sandbox_.Host("TAPETMP.BAT"))) << "the tape was not read";
  EXPECT_TRUE(Now() == before_);
}

// The CMS directory's work files are one pass's: a pass into another catalog there
// waits its turn, and each catalog gets its own tape.
TEST_F(TwoWriters, ASecondPassInOneCmsDirectoryIsRefused) {
  ASSERT_TRUE(LogTape());
  const fixture::CatalogFiles clean = Now();
  Restore(before_);
  MeanwhileInAnotherProgram([this] { return WorkCopyMade(); }, [] {
    CommandLineParameter = "OTHER";
    LogAsAnotherProgram();
  });
  EXPECT_TRUE(LogTape());
  EXPECT_EQ(other_outcome_, kTapeBusy);
  EXPECT_TRUE(Now() == clean);
  EXPECT_FALSE(std::filesystem::exists(sandbox_.Host("DATA/OTHER.DTA")));
  EXPECT_FALSE(std::filesystem::exists(sandbox_.Host("VAULTIX.LCK"))) << "nothing left behind";
  EXPECT_FALSE(std::filesystem::exists(sandbox_.Host("DATA/CAT.LCK")));
}

TEST_F(TwoWriters, ReadersKeepWorkingWhileAPassRuns) {
  MeanwhileInAnotherProgram([this] { return WorkCopyMade(); }, [] { browse::WriteTextReport(); });
  EXPECT_TRUE(LogTape());
  EXPECT_EQ(other_outcome_, "done");
  const std::string report = sandbox_.ReadFile("TAPECAT.TXT");
  EXPECT_NE(report.find("OLD.DAT"), std::string::npos) << report;
  EXPECT_NE(report.find("kept"), std::string::npos) << "the catalog as it was: " << report;
}

}  // namespace
}  // namespace catalog
