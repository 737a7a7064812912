// Every #include "folder/..." of the tree held against the layer table.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <span>
#include <sstream>
#include <string>

#include "tests/layers/layer_rules.h"

namespace layers {
namespace {

namespace fs = std::filesystem;

struct IncludeCase {
  const char* from;
  const char* include;
  bool detail;
  bool allowed;
};

void ExpectVerdicts(std::span<const IncludeCase> cases) {
  for (const IncludeCase& c : cases) {
    EXPECT_EQ(!IncludeProblem(c.from, c.include, c.detail).has_value(), c.allowed)
        << c.from << " -> " << c.include;
  }
}

TEST(LayerRules, AllowOnlyDownwardIncludes) {
  const IncludeCase cases[] = {
      {"browse/search.cpp", "catalog/current_catalog.h", false, true},
      {"shell/main_menu.cpp", "browse/commands.h", false, true},
      {"catalog/log_new_files.cpp", "shell/main_menu.h", false, false},
      {"catalog/log_new_files.cpp", "browse/commands.h", false, false},
      {"platform/menu.cpp", "catalog/records.h", false, false},
      {"platform/swap.cpp", "machine/process/child.h", false, true},
      {"machine/dos/files.cpp", "machine/console/video.h", false, false},
      {"machine/console/video.cpp", "platform/screen.h", false, false},
      {"machine/process/run_child.cpp", "machine/dos/files.h", false, true},
      {"machine/printer/port_status.cpp", "machine/process/child.h", false, false},
      {"install/driver.cpp", "machine/dos/files.h", false, true},
      {"install/driver.cpp", "platform/menu.h", false, false},
      {"companions/tape/tape.cpp", "companions/terminal_text/printable_text.h", false, true},
      {"companions/tape/tape.cpp", "companions/command/output.h", false, false},
      {"companions/command/output.cpp", "catalog/records.h", false, false},
      {"tests/catalog/records_test.cpp", "browse/listing_line.h", false, true},
      {"companions/tape/member_handover.cpp", "index/handover/member_record.h", false, true},
      {"companions/tape/tape.cpp", "index/store/schema.h", false, false},
      {"catalog/path_index_pass.cpp", "index/store/index_work.h", false, true},
      {"index/store/schema.cpp", "catalog/records.h", false, false},
      {"index/handover/member_record.cpp", "machine/dos/files.h", false, false},
  };
  ExpectVerdicts(cases);
}

TEST(LayerRules, KeepTheTerminalAndDetailHeadersToTheirUsers) {
  const IncludeCase cases[] = {
      {"shell/main.cpp", "machine/terminal/terminal.h", false, true},
      {"install/main.cpp", "machine/terminal/terminal.h", false, true},
      {"tests/machine/terminal/terminal_test.cpp", "machine/terminal/terminal.h", false, true},
      {"bench/console/console_bytes.cpp", "machine/terminal/terminal.h", false, true},
      {"shell/startup.cpp", "machine/terminal/terminal.h", false, false},
      {"machine/process/run_child.cpp", "machine/terminal/terminal_guard.h", false, false},
      {"tests/install/terminal_keys_test.cpp", "machine/terminal/terminal.h", false, true},
      {"tests/catalog/log_new_files_test.cpp", "machine/terminal/terminal.h", false, false},
      {"machine/dos/open_close.cpp", "machine/dos/path_resolution.h", true, true},
      {"machine/dos/sub/x.cpp", "machine/dos/path_resolution.h", true, false},
      {"tests/machine/dos/names_test.cpp", "machine/dos/path_resolution.h", true, true},
      {"tests/machine/process/run_child_test.cpp", "machine/dos/path_resolution.h", true, false},
      {"install/location.cpp", "machine/dos/companions_directory.h", true, false},
      {"catalog/records.cpp", "machine/dos/drive_table.h", true, false},
  };
  ExpectVerdicts(cases);
}

std::string Contents(const fs::path& file) {
  std::ifstream in(file);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

bool OpensDetailNamespace(const fs::path& header) {
  static const std::regex kDetail(R"(namespace\s+[\w:]*\bdetail\b)");
  return std::regex_search(Contents(header), kDetail);
}

TEST(LayerCheck, EveryIncludeOfTheTreeIsAllowed) {
  const fs::path root = VAULTIX_SOURCE_DIR;
  const std::regex include(R"re(^\s*#\s*include\s*"([a-z_]+/[^"]+)")re");
  int includes_checked = 0;
  for (const char* folder :
       {"machine", "platform", "index", "catalog", "browse", "shell", "install", "companions", "tests", "bench"}) {
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root / folder)) {
      const std::string extension = entry.path().extension().string();
      if (!entry.is_regular_file() || (extension != ".cpp" && extension != ".h")) continue;
      const std::string from = fs::relative(entry.path(), root).generic_string();
      std::ifstream in(entry.path());
      std::string line;
      for (int number = 1; std::getline(in, line); ++number) {
        std::smatch match;
        if (!std::regex_search(line, match, include)) continue;
        const fs::path included = root / match[1].str();
        if (!fs::exists(included)) continue;  // a path from the including file's folder
        ++includes_checked;
        if (const auto problem = IncludeProblem(from, match[1].str(), OpensDetailNamespace(included))) {
          ADD_FAILURE() << from << ":" << number << ": " << *problem;
        }
      }
    }
  }
  EXPECT_GT(includes_checked, 500);
}

}  // namespace
}  // namespace layers
