// Every output of the browse commands gives each record the title of its volume,
// however many titles the index file holds: the 255th, 256th and 257th titles, the
// 500th, and the 32,769th, whose record number logging writes as a negative 16-bit
// volume field.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "browse/commands.h"
#include "catalog/current_catalog.h"
#include "machine/console/headless.h"
#include "machine/console/key_codes.h"
#include "machine/dos/environment.h"
#include "machine/printer/printer.h"
#include "tests/catalog/catalog_fixture.h"
#include "tests/support/dos_sandbox.h"
#include "tests/support/tmux_session.h"  // RunCapture, ShellQuote

namespace browse {
namespace {

namespace fs = std::filesystem;
using catalog::fixture::Record;
using catalog::fixture::Title;
using machine::headless::PendingKeys;
using machine::headless::QueueKey;
using machine::headless::QueueText;

constexpr int kTitleCount = 32769;

// A record's name as stored and the title each output must give it.
struct Expected {
  std::string name;
  int16_t volume;
  std::string title;
};

const std::vector<Expected> kExpected = {
    {"V255.DAT ", 254, "Volume 255"},
    {"V256.DAT ", 255, "Volume 256"},
    {"V257.DAT ", 256, "Volume 257"},
    {"V500.DAT ", 499, "Volume 500"},
    {"V32769.DAT ", -32768, "Volume 32769"},  // record number 32,768
    {"PAST.DAT ", -32767, ""},                // one past the last title
};

struct Output {
  const char* command;
  std::function<void(const test_support::DosSandbox&)> run;
  const char* file;
  std::string separator;  // the character before the title column
};

const std::vector<Output> kOutputs = {
    {"Write to Text File", [](const auto&) { WriteTextReport(); }, "TAPECAT.TXT", "\xBA"},
    {"List Files",
     [](const auto&) {
       QueueKey(machine::key::kEnter);  // "End of List"
       ListFiles();
     },
     "VAULTIX.TXT", "\xBA"},
    {"Search for a File",
     [](const auto&) {
       QueueText(".");
       QueueKey(machine::key::kEnter);
       QueueKey(machine::key::kEnter);  // "End of List"
       SearchByName();
     },
     "TAPESCH.TXT", "\xBA"},
    {"Output to Printer",
     [](const test_support::DosSandbox& sandbox) {
       setenv("DOS_LPT1", ("file:" + sandbox.Host("printed.prn").string()).c_str(), 1);
       machine::ConnectPrinterPort();
       catalog::PrinterPort = 0;
       PrintCatalog();
       unsetenv("DOS_LPT1");
     },
     "printed.prn", "|"},
    {"Create DBF file", [](const auto&) { ExportDbf(); }, "DATA/CAT.TXT", " "},
};

std::vector<std::string> Lines(const std::string& text, const std::string& end_of_line = "\r\n") {
  std::vector<std::string> lines;
  for (std::size_t at = 0, end; (end = text.find(end_of_line, at)) != std::string::npos;
       at = end + end_of_line.size()) {
    lines.push_back(text.substr(at, end - at));
  }
  return lines;
}

std::string LineOf(const std::vector<std::string>& lines, const std::string& name) {
  for (const std::string& line : lines) {
    if (line.find(name) != std::string::npos) return line;
  }
  return "(no line of " + name + ")";
}

// FILE and VOLUME of each record of a dBASE table, as dbfdump shows them.
std::vector<std::pair<std::string, std::string>> TableVolumes(const fs::path& table) {
  const std::string out = test_support::RunCapture("dbfdump -r -m " + test_support::ShellQuote(table.string()));
  std::vector<std::pair<std::string, std::string>> rows;
  for (const std::string& line : Lines(out, "\n")) {
    const auto value = [&](std::size_t at) {
      const std::string field = line.substr(at);
      return field.substr(0, field.find_last_not_of(' ') + 1);  // npos + 1: all blank, empty
    };
    if (line.starts_with("FILE: ")) rows.emplace_back(value(6), "");
    if (line.starts_with("VOLUME: ") && !rows.empty()) rows.back().second = value(8);
  }
  return rows;
}

class ManyVolumesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    unsetenv("COMSPEC");  // the interpreter installed with the programs, for the converter
    machine::dos::ResetEnvironment();
    catalog::CurrentDataName = "DATA\\CAT";
    catalog::CommandLineParameter = "CAT";  // the commands that always ask take it
    std::string titles;
    for (int n = 1; n <= kTitleCount; ++n) titles += Title("Volume " + std::to_string(n));
    std::string records;
    for (const Expected& e : kExpected) records += Record(e.name, 1, "", e.volume);
    sandbox_.WriteFile("DATA/CAT.IND", titles);
    sandbox_.WriteFile("DATA/CAT.DTA", records);
  }
  void TearDown() override {
    catalog::CurrentDataName.clear();
    catalog::CommandLineParameter.clear();
    machine::dos::ResetEnvironment();
  }

  test_support::DosSandbox sandbox_;
};

TEST_F(ManyVolumesTest, EveryOutputGivesEveryTitle) {
  for (const Output& output : kOutputs) {
    output.run(sandbox_);
    EXPECT_EQ(PendingKeys(), 0u) << output.command;
    const std::vector<std::string> lines = Lines(sandbox_.ReadFile(output.file));
    for (const Expected& e : kExpected) {
      EXPECT_TRUE(LineOf(lines, e.name).ends_with(output.separator + e.title))
          << output.command << ": " << LineOf(lines, e.name);
    }
  }
  // The converter's table holds the titles of the export text.
  std::vector<std::pair<std::string, std::string>> expected_rows;
  for (const Expected& e : kExpected) expected_rows.emplace_back(e.name.substr(0, e.name.size() - 1), e.title);
  EXPECT_EQ(TableVolumes(sandbox_.Host("DATA/CAT.DBF")), expected_rows);
}

}  // namespace
}  // namespace browse
