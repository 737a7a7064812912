// The catalog program in tmux, started in a temporary directory whose VAULTIX.CFG
// names a CMS directory with DATA/ in it, with a directory tape of labelled GNU tar
// volumes made by the test. Catalog files are read back field by field.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tests/support/build_tree.h"
#include "tests/support/tmux_session.h"

namespace e2e {

namespace fs = std::filesystem;

struct Entry {
  std::string name;
  int32_t size = 0;
  std::string description;
  int16_t volume = 0;
  bool operator==(const Entry&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Entry& e) {
  return out << "{\"" << e.name << "\", " << e.size << ", \"" << e.description << "\", " << e.volume << "}";
}

inline std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline uint32_t Little(const std::string& bytes, std::size_t at, int count) {
  uint32_t value = 0;
  for (int i = count - 1; i >= 0; --i) {
    value = value << 8 | static_cast<uint8_t>(bytes[at + static_cast<std::size_t>(i)]);
  }
  return value;
}

// The 52-byte records of a data file; a partial record at the end shows as one
// entry named "<partial>".
inline std::vector<Entry> DataRecords(const fs::path& path) {
  const std::string bytes = ReadBytes(path);
  std::vector<Entry> entries;
  for (std::size_t at = 0; at < bytes.size(); at += 52) {
    if (bytes.size() - at < 52) {
      entries.push_back({"<partial>", 0, "", 0});
      break;
    }
    Entry e;
    e.name = bytes.substr(at + 1, std::min<std::size_t>(static_cast<uint8_t>(bytes[at]), 12));
    e.size = static_cast<int32_t>(Little(bytes, at + 13, 4));
    e.description = bytes.substr(at + 18, std::min<std::size_t>(static_cast<uint8_t>(bytes[at + 17]), 32));
    e.volume = static_cast<int16_t>(Little(bytes, at + 50, 2));
    entries.push_back(e);
  }
  return entries;
}

inline std::vector<std::string> Titles(const fs::path& path) {
  const std::string bytes = ReadBytes(path);
  std::vector<std::string> titles;
  for (std::size_t at = 0; at + 81 <= bytes.size(); at += 81) {
    titles.push_back(bytes.substr(at + 1, std::min<std::size_t>(static_cast<uint8_t>(bytes[at]), 80)));
  }
  if (bytes.size() % 81 != 0) titles.push_back("<partial>");
  return titles;
}

inline std::string EncodeRecord(const Entry& e) {
  std::string bytes(52, '\0');
  bytes[0] = static_cast<char>(e.name.size());
  bytes.replace(1, e.name.size(), e.name);
  const auto size = static_cast<uint32_t>(e.size);
  for (std::size_t i = 0; i < 4; ++i) bytes[13 + i] = static_cast<char>(size >> (8 * i));
  bytes[17] = static_cast<char>(e.description.size());
  bytes.replace(18, e.description.size(), e.description);
  bytes[50] = static_cast<char>(static_cast<uint16_t>(e.volume) & 0xFF);
  bytes[51] = static_cast<char>(static_cast<uint16_t>(e.volume) >> 8);
  return bytes;
}

inline std::string EncodeTitle(const std::string& title) {
  std::string bytes(81, '\0');
  bytes[0] = static_cast<char>(title.size());
  bytes.replace(1, title.size(), title);
  return bytes;
}

inline fs::path ProgramPath() { return test_support::BuildTree() / "bin" / "vaultix"; }

class CatalogTerminalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // An 8.3 name, so that its host path, typed or in VAULTIX.CFG, is a DOS path.
    std::string pattern = (fs::temp_directory_path() / "vcXXXXXX").string();
    directory_ = mkdtemp(pattern.data());
    UseCmsDirectory(directory_ / "cms");
    fs::create_directories(directory_ / "tape");
    tape_ = directory_ / "tape";
  }
  void TearDown() override {
    session_.reset();
    fs::remove_all(directory_);
  }

  void UseCmsDirectory(const fs::path& cms) {
    cms_ = cms;
    fs::create_directories(cms_ / "DATA");
    std::ofstream(directory_ / "VAULTIX.CFG", std::ios::binary) << cms_.string() << "\r\n";
  }

  // One volume of the tape: the files (relative paths and sizes; a path ending in
  // "/" is an empty directory) packed with tar under a GNU volume label.
  void MakeVolume(int n, const std::string& title,
                  const std::vector<std::pair<std::string, std::size_t>>& files) {
    const fs::path content = directory_ / ("content" + std::to_string(n));
    fs::create_directories(content);
    for (const auto& [name, size] : files) {
      fs::create_directories((content / name).parent_path());
      if (name.back() == '/') continue;
      std::ofstream(content / name, std::ios::binary) << std::string(size, 'x');
    }
    const fs::path archive = tape_ / ("vol" + std::to_string(n) + ".tar");
    using test_support::ShellQuote;
    const std::string command = "tar -cf " + ShellQuote(archive.string()) + " --sort=name -V " + ShellQuote(title) +
                                " -C " + ShellQuote(content.string()) + " .";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
  }

  // speed: VAULTIX_SPEED, 0 for no waiting at all.
  test_support::TmuxSession& Start(const std::string& arguments = "", int speed = 0) {
    session_ = std::make_unique<test_support::TmuxSession>(
        directory_.string(), "TAPE=" + test_support::ShellQuote(tape_.string()) + " VAULTIX_SPEED=" +
                                 std::to_string(speed) + " " + test_support::ShellQuote(ProgramPath().string()) +
                                 (arguments.empty() ? "" : " " + arguments));
    return *session_;
  }

  // The main menu is back once its items show and nothing else is drawn over them.
  bool WaitForMainMenu(int timeout_ms = 60000) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    while (std::chrono::steady_clock::now() < deadline) {
      const std::string screen = session_->Screen();
      const bool menu = screen.find("1    Log New Files") != std::string::npos &&
                        screen.find("7    Exit") != std::string::npos;
      if (menu) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }

  // From the main menu: "1", a new name typed in the picker, and "Yes": the pass
  // is under way.
  void StartLoggingIntoNewCatalog(const std::string& name) {
    ASSERT_TRUE(WaitForMainMenu(10000)) << session_->Screen();
    session_->Type("1");
    ASSERT_TRUE(session_->WaitFor("Directory: DATA\\*.DTA")) << session_->Screen();
    session_->Type(name);
    session_->SendKeys("Enter");
    ASSERT_TRUE(session_->WaitFor("Log new files? ")) << session_->Screen();
    session_->SendKeys("Down");
    session_->SendKeys("Enter");
  }

  // The same, and back at the menu when the pass is over.
  void LogIntoNewCatalog(const std::string& name) {
    StartLoggingIntoNewCatalog(name);
    ASSERT_TRUE(WaitForMainMenu()) << session_->Screen();
  }

  // The row of the screen (from 1), as tmux shows it.
  std::string Row(int row) {
    const std::string screen = session_->Screen();
    std::size_t start = 0;
    for (int r = 1; r < row && start != std::string::npos; ++r) {
      start = screen.find('\n', start);
      if (start != std::string::npos) ++start;
    }
    if (start == std::string::npos) return "";
    return screen.substr(start, screen.find('\n', start) - start);
  }

  // The column (from 1) where text starts on the row, 0 when it is not there; the
  // screen comes as UTF-8, one character for each cell.
  int ColumnOf(int row, const std::string& text) {
    const std::string line = Row(row);
    const std::size_t at = line.find(text);
    if (at == std::string::npos) return 0;
    int column = 1;
    for (std::size_t i = 0; i < at; ++i) column += (static_cast<uint8_t>(line[i]) & 0xC0) != 0x80;
    return column;
  }

  fs::path directory_;
  fs::path cms_;
  fs::path tape_;
  std::unique_ptr<test_support::TmuxSession> session_;
};

}  // namespace e2e
