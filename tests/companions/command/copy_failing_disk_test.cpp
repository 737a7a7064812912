// COPY run with each of its host calls failing in turn (a full disk, a broken one,
// a refused one): the destination is as it was or the whole copy, and a copy that
// met the failure says so instead of counting the file as copied.
#include <gtest/gtest.h>

#include "command_fixture.h"
#include "tests/support/failing_host_calls.h"

namespace command {
namespace {

class CopyFailingDisk : public CommandFixture, public ::testing::WithParamInterface<int> {};

struct CopyCase {
  const char* what;
  const char* line;
  const char* destination;  // below drive C:
  std::string before;       // empty: none
  std::string after;
};

const CopyCase kCases[] = {
    {"one file to a new name", "COPY ONE.TXT NEW.TXT", "NEW.TXT", "", "one\r\n"},
    {"one file into a directory", "COPY ONE.TXT SUB", "SUB/ONE.TXT", "", "one\r\n"},
    // As the logging pass gathers each volume's listing.
    {"an append onto the first source", "COPY LIST.TXT+ONE.TXT+TWO.TXT LIST.TXT", "LIST.TXT", "list\r\n",
     "list\r\none\r\ntwo\r\n\x1a"},
    {"a concatenation into a new file", "COPY ONE.TXT+TWO.TXT BOTH.TXT", "BOTH.TXT", "", "one\r\ntwo\r\n\x1a"},
    // As the installer copies over an earlier installation.
    {"one file over an older one", "COPY ONE.TXT SUB\\OLD.TXT", "SUB/OLD.TXT", "older\r\n", "one\r\n"},
    {"one file over an older one in the current directory", "COPY SUB\\NEW.TXT", "NEW.TXT", "older\r\n",
     "new\r\n"},
    {"a concatenation over an older file", "COPY ONE.TXT+TWO.TXT BOTH.TXT", "BOTH.TXT", "older\r\n",
     "one\r\ntwo\r\n\x1a"},
};

TEST_P(CopyFailingDisk, LeavesTheDestinationAsItWasOrWholeAndSaysSo) {
  for (const CopyCase& c : kCases) {
    SCOPED_TRACE(c.what);
    const fs::path destination = drive_c_ / c.destination;
    const auto prepare = [&] {
      for (const auto& entry : fs::directory_iterator(drive_c_)) fs::remove_all(entry.path());
      WriteFile(drive_c_ / "ONE.TXT", "one\r\n");
      WriteFile(drive_c_ / "TWO.TXT", "two\r\n");
      WriteFile(drive_c_ / "SUB" / "NEW.TXT", "new\r\n");
      if (!std::string(c.before).empty()) WriteFile(destination, c.before);
      machine::dos::ResetDrives();
      machine::dos::IgnoreError(machine::dos::Seek(console_, 0, machine::dos::Origin::kStart));
      machine::dos::IgnoreError(machine::dos::Write(console_, {}));
    };
    test_support::EveryHostCallFailing(
        GetParam(), prepare, [&] { return RunBatch(std::string("@ECHO OFF\r\n") + c.line + "\r\n"); },
        [&](int n, bool failed, int) {
          const bool exists = fs::exists(destination);
          const std::string now = exists ? ReadFile(destination) : "";
          const bool whole = exists && now == c.after;
          const bool as_before = std::string(c.before).empty() ? !exists : now == c.before;
          EXPECT_TRUE(whole || as_before) << "call " << n << " left " << now.size() << " bytes";
          for (const auto& entry : fs::recursive_directory_iterator(drive_c_)) {
            const std::string name = fs::relative(entry.path(), drive_c_).generic_string();
            EXPECT_TRUE(name == "ONE.TXT" || name == "TWO.TXT" || name == "SUB" || name == "SUB/NEW.TXT" ||
                        name == c.destination)
                << "call " << n << " left " << name;
          }
          const std::string console = Console();
          const bool counted = console.find("1 file(s) copied") != std::string::npos;
          if (!failed) {
            EXPECT_TRUE(whole && counted) << console;
          } else if (counted) {
            EXPECT_TRUE(whole) << "call " << n << ": counted as copied: " << console;
          }
        });
  }
}

INSTANTIATE_TEST_SUITE_P(EachHostFailure, CopyFailingDisk, ::testing::ValuesIn(test_support::kHostFailures),
                         test_support::HostFailureName);

}  // namespace
}  // namespace command
