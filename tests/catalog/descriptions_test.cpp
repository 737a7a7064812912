// The "Add Descriptions" command driven by typed answers over a small catalog.
#include <gtest/gtest.h>

#include <functional>

#include "catalog/commands.h"
#include "catalog/current_catalog.h"
#include "machine/console/headless.h"
#include "machine/console/key_codes.h"
#include "machine/console/video.h"
#include "platform/screen.h"
#include "tests/catalog/catalog_fixture.h"
#include "tests/support/dos_sandbox.h"

namespace catalog {
namespace {

using fixture::Join;
using fixture::Record;
using test_support::DosSandbox;

class AddDescriptionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    catalog::CommandLineParameter = "CAT";  // chooses DATA\CAT without the picker
    catalog::CurrentDataName.clear();
    sandbox_.WriteFile("DATA/CAT.IND", fixture::Title("T"));
  }
  void TearDown() override { catalog::CommandLineParameter.clear(); }

  static void Answers(std::initializer_list<std::string> answers) {
    for (const std::string& answer : answers) {
      machine::headless::QueueText(answer);
      machine::headless::QueueKey(machine::key::kEnter);
    }
  }

  DosSandbox sandbox_;
};

const std::string kConfig = Record("CONFIG.SYS ", 512, "", 0, '~');
const std::string kAutoexec = Record("AUTOEXEC.BAT", 1024, "old text", 1, '~');
const std::string kCommand = Record("COMMAND.COM ", 47845, "", 0, '~');

std::string With(std::string record, const std::string& name, const std::string& description) {
  record[0] = static_cast<char>(name.size());
  record.replace(1, name.size(), name);
  record[17] = static_cast<char>(description.size());
  record.replace(18, description.size(), description);
  return record;
}

TEST_F(AddDescriptionsTest, AnswersWrittenBackInPlace) {
  struct Case {
    const char* what;
    std::initializer_list<std::string> answers;
    std::string expected;
  };
  const std::string long_answer(40, 'L');
  const Case cases[] = {
      {"Enter everywhere changes no byte", {"", "", ""}, Join({kConfig, kAutoexec, kCommand})},
      {"F takes the name with its blank", {"F", "f", ""},
       Join({With(kConfig, "CONFIG.SYS ", "CONFIG.SYS "), With(kAutoexec, "AUTOEXEC.BAT", "AUTOEXEC.BAT"),
             kCommand})},
      {"DELETE marks, other cases are text", {"DELETE", "delete", "Delete"},
       Join({With(kConfig, "DELETEDFILE", "DELETE"), With(kAutoexec, "AUTOEXEC.BAT", "delete"),
             With(kCommand, "COMMAND.COM ", "Delete")})},
      {"a long answer keeps 32 characters", {long_answer, "ok", "xx"},
       Join({With(kConfig, "CONFIG.SYS ", long_answer.substr(0, 32)), With(kAutoexec, "AUTOEXEC.BAT", "ok"),
             With(kCommand, "COMMAND.COM ", "xx")})},
      {"X stops with the shown record as it was", {"first", "X"},
       Join({With(kConfig, "CONFIG.SYS ", "first"), kAutoexec, kCommand})},
      {"lower-case x stops too", {"x"}, Join({kConfig, kAutoexec, kCommand})},
      {"A on the second rewrites all from the first", {"typed", "A"},
       Join({With(kConfig, "CONFIG.SYS ", "CONFIG.SYS "), With(kAutoexec, "AUTOEXEC.BAT", "AUTOEXEC.BAT"),
             With(kCommand, "COMMAND.COM ", "COMMAND.COM ")})},
  };
  for (const Case& c : cases) {
    sandbox_.WriteFile("DATA/CAT.DTA", Join({kConfig, kAutoexec, kCommand}) + "tail");
    Answers(c.answers);
    AddDescriptions();
    EXPECT_EQ(machine::headless::PendingKeys(), 0u) << c.what;
    EXPECT_EQ(sandbox_.ReadFile("DATA/CAT.DTA"), c.expected + "tail") << c.what;
  }
}

TEST_F(AddDescriptionsTest, ShowsTheRecordBeingEdited) {
  sandbox_.WriteFile("DATA/CAT.DTA", Join({kConfig, kAutoexec}));
  machine::headless::QueueText("X");
  machine::headless::QueueKey(machine::key::kEnter);
  // The screen as it stands when the answer is read: checked after the stop.
  AddDescriptions();
  using machine::headless::TextAt;
  EXPECT_EQ(TextAt(33, 4, 16), "Add Descriptions");
  EXPECT_EQ(TextAt(12, 11, 23), " Filename:  CONFIG.SYS ");
  EXPECT_EQ(TextAt(58, 6, 8), " File #1");
  EXPECT_EQ(TextAt(12, 12, 15), " File Size: 512");
  EXPECT_EQ(TextAt(13, 15, 21), "Current Description: ");
  EXPECT_EQ(TextAt(13, 17, 18), "New Description: X");
  EXPECT_EQ(TextAt(13, 8, 27), " 'A' to add filename to all");
  EXPECT_EQ(machine::headless::AttributeAt(13, 17), 0x1E);
}

TEST_F(AddDescriptionsTest, EmptyCatalogRestoresTheMenuScreen) {
  sandbox_.WriteFile("DATA/CAT.DTA", "");
  platform::PutText(1, 1, 15, 4, "menu screen");
  platform::CaptureScreen(1);
  const machine::VideoMemory before = machine::Video();
  platform::PutText(1, 1, 15, 4, "scribbled  ");
  AddDescriptions();
  EXPECT_EQ(machine::Video().cells, before.cells);
}

TEST_F(AddDescriptionsTest, MissingIndexFileChangesNothing) {
  sandbox_.WriteFile("DATA/CAT.DTA", kConfig);
  std::filesystem::remove(sandbox_.Host("DATA/CAT.IND"));
  machine::headless::QueueKey(machine::key::kEnter);
  AddDescriptions();
  EXPECT_EQ(machine::headless::PendingKeys(), 0u);
  EXPECT_EQ(sandbox_.ReadFile("DATA/CAT.DTA"), kConfig);
}

}  // namespace
}  // namespace catalog
