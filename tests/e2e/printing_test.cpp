// Printing and the DBF export in a real terminal: browse, print a catalog to a
// file printer, create the DBF file, exit; the exit clean-up reports the table and
// removes the export text.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "tests/catalog/catalog_fixture.h"
#include "tests/support/build_tree.h"
#include "tests/support/tmux_session.h"

namespace {

namespace fs = std::filesystem;
using catalog::fixture::Record;
using catalog::fixture::Title;
using test_support::RunCapture;
using test_support::ShellQuote;

std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Waits until the file exists and has stopped growing.
bool WaitForFile(const fs::path& path, int timeout_ms = 20000) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  std::uintmax_t last_size = 0;
  while (std::chrono::steady_clock::now() < deadline) {
    std::error_code error;
    const std::uintmax_t size = fs::file_size(path, error);
    if (!error && size > 0 && size == last_size) return true;
    last_size = error ? 0 : size;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return false;
}

class PrintingInTerminal : public ::testing::Test {
 protected:
  void SetUp() override {
    const fs::path build = test_support::BuildTree();
    for (const char* program : {"bin/vaultix", "dos/COMMAND.COM", "dos/DBFCONV.EXE"}) {
      ASSERT_TRUE(fs::exists(build / program)) << "build " << program << " first";
    }
    // An 8.3 name, so that its host path, typed or in VAULTIX.CFG, is a DOS path.
    char pattern[] = "/tmp/vpXXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    directory_ = pattern;
    fs::create_directories(directory_ / "cms" / "DATA");
    std::ofstream(directory_ / "VAULTIX.CFG", std::ios::binary) << (directory_ / "cms").string() << "\r\n";
    std::ofstream(directory_ / "cms" / "DATA" / "TAPES.DTA", std::ios::binary)
        << Record("AUTOEXEC.BAT", 1234, "Start-up file", 0) << Record("CONFIG.SYS ", 512, "", 1)
        << Record("README.TXT ", 12345678, "Read me first", 0);
    std::ofstream(directory_ / "cms" / "DATA" / "TAPES.IND", std::ios::binary)
        << Title("Monday backup of the whole disk") << Title("Tuesday");
  }
  void TearDown() override { fs::remove_all(directory_); }

  fs::path directory_;
};

TEST_F(PrintingInTerminal, PrintCreateTheDbfFileAndExit) {
  const fs::path printed = directory_ / "lpt1.prn";
  test_support::TmuxSession session(
      directory_.string(), "DOS_LPT1=" + ShellQuote("file:" + printed.string()) +
                               " VAULTIX_SPEED=20 " +
                               ShellQuote((test_support::BuildTree() / "bin" / "vaultix").string()));
  ASSERT_TRUE(session.WaitFor("Log New Files")) << session.Screen();

  session.Type("4");
  ASSERT_TRUE(session.WaitFor("Output to Printer")) << session.Screen();
  session.Type("4");
  ASSERT_TRUE(session.WaitFor("TAPES.DTA")) << session.Screen();  // the file picker
  session.SendKeys("Enter");
  ASSERT_TRUE(WaitForFile(printed)) << session.Screen();
  EXPECT_EQ(ReadBytes(printed),
            "Filename    | Size  | Description" + std::string(20, ' ') + "| Volume\r\n" +
                std::string(64, '-') + "\r\n"
                "AUTOEXEC.BAT|   1234|Start-up file                   |Monday backup of the whole\r\n"
                " CONFIG.SYS |    512|                                |Tuesday\r\n"
                " README.TXT |12345678|Read me first                   |Monday backup of the whole\r\n"
                "\f\r\n");

  ASSERT_TRUE(session.WaitFor("Log New Files")) << session.Screen();
  session.Type("4");
  ASSERT_TRUE(session.WaitFor("Create DBF file")) << session.Screen();
  session.Type("5");  // the catalog is still chosen: no picker
  const fs::path table = directory_ / "cms" / "DATA" / "TAPES.DBF";
  ASSERT_TRUE(WaitForFile(table)) << session.Screen();
  EXPECT_TRUE(fs::exists(directory_ / "cms" / "DATA" / "TAPES.TXT"));
  ASSERT_TRUE(session.WaitFor("Log New Files")) << session.Screen();

  session.Type("7");
  ASSERT_TRUE(session.WaitFor("[exit 0]", 20000)) << session.Screen();
  EXPECT_NE(session.Screen().find("You have a .DBF file(s) in " +
                                  [&] {
                                    std::string upper = (directory_ / "cms").string();
                                    for (char& c : upper) c = static_cast<char>(std::toupper(c));
                                    return upper;
                                  }() + "\\DATA"),
            std::string::npos)
      << session.Screen();
  EXPECT_FALSE(fs::exists(directory_ / "cms" / "DATA" / "TAPES.TXT")) << "the export text is deleted";
  ASSERT_TRUE(fs::exists(table)) << "the table stays";

  const std::string script =
      "import sys, dbfread\n"
      "for r in dbfread.DBF(sys.argv[1], encoding='cp437'): print('|'.join(r.values()))\n";
  EXPECT_EQ(RunCapture("/usr/bin/python3 -c " + ShellQuote(script) + " " + ShellQuote(table.string())),
            "AUTOEXEC.BAT|1234|Start-up file|Monday backup of the wh\n"
            "CONFIG.SYS|512||Tuesday\n"
            "README.TXT|12345678|Read me first|Monday backup of the wh\n");
}

}  // namespace
