// The installer program in a real terminal (tmux at 80 x 25): its first screens, a
// refused path, the Esc ending, and a configuration block patched in a copy of the
// program file.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/build_tree.h"
#include "tests/support/tmux_session.h"  // ShellQuote

namespace {

namespace fs = std::filesystem;
using test_support::ShellQuote;

std::string Output(const std::string& command) {
  std::string text;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return text;
  std::array<char, 4096> buffer{};
  std::size_t got = 0;
  while ((got = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) text.append(buffer.data(), got);
  pclose(pipe);
  return text;
}

// One tmux server of the session's own running a program in a temporary directory
// that is drive C.
class InstallerSession {
 public:
  explicit InstallerSession(const fs::path& program) {
    char pattern[] = "/tmp/install-e2e-XXXXXX";
    dir_ = mkdtemp(pattern);
    name_ = "install-e2e-" + std::to_string(getpid()) + "-" + std::to_string(counter_++);
    const std::string command = "env DOS_DRIVE_C=" + ShellQuote(dir_.string()) + " TERM=xterm-256color " +
                                ShellQuote(program.string()) + "; sleep 30";
    const std::string start = Tmux() + "new-session -d -x 80 -y 25 -s " + name_ + " -c " + ShellQuote(dir_.string()) +
                              " " + ShellQuote(command);
    EXPECT_EQ(std::system(start.c_str()), 0) << start;
  }
  ~InstallerSession() {
    if (std::system((Tmux() + "kill-server 2>/dev/null").c_str()) != 0) {
      // already gone with its program
    }
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }
  InstallerSession(const InstallerSession&) = delete;
  InstallerSession& operator=(const InstallerSession&) = delete;

  std::vector<std::string> Screen() const {
    const std::string text = Output(Tmux() + "capture-pane -p -t " + name_);
    std::vector<std::string> rows;
    std::size_t start = 0;
    for (std::size_t end = text.find('\n'); end != std::string::npos; end = text.find('\n', start)) {
      rows.push_back(text.substr(start, end - start));
      start = end + 1;
    }
    rows.resize(25);
    return rows;
  }
  std::string ScreenText() const {
    std::string all;
    for (const std::string& row : Screen()) all += row + "\n";
    return all;
  }
  // Waits up to ten seconds for the text to appear anywhere on the screen.
  bool WaitFor(const std::string& text) const {
    for (int i = 0; i < 200; ++i) {
      if (ScreenText().find(text) != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }
  void Keys(const std::string& keys) const {
    EXPECT_EQ(std::system((Tmux() + "send-keys -t " + name_ + " " + keys).c_str()), 0) << keys;
  }
  void Literal(const std::string& text) const {
    EXPECT_EQ(std::system((Tmux() + "send-keys -l -t " + name_ + " " + ShellQuote(text)).c_str()), 0) << text;
  }
  const fs::path& dir() const { return dir_; }

 private:
  std::string Tmux() const { return "tmux -L " + name_ + " "; }

  static inline int counter_ = 0;
  fs::path dir_;
  std::string name_;
};

fs::path InstallProgram() { return test_support::BuildTree() / "bin" / "install"; }

TEST(InstallScreens, StartScreenRefusedPathAndEsc) {
  ASSERT_TRUE(fs::exists(InstallProgram()));
  InstallerSession session(InstallProgram());
  ASSERT_TRUE(session.WaitFor("IMPORTANT !!")) << session.ScreenText();
  std::vector<std::string> rows = session.Screen();
  EXPECT_NE(rows[0].find(" Vaultix 2.1 "), std::string::npos) << rows[0];
  EXPECT_NE(rows[2].find("Installing Vaultix 2.1 from C: to  C:\\TAPE"), std::string::npos) << rows[2];
  EXPECT_NE(rows[8].find("Install Vaultix 2.1 into your current"), std::string::npos);
  EXPECT_NE(rows[24].find("Quenmark"), std::string::npos) << rows[24];

  session.Keys("F5");
  session.Literal("c:\\my+dir");
  session.Keys("Enter");
  ASSERT_TRUE(session.WaitFor("Invalid path")) << session.ScreenText();
  EXPECT_NE(session.Screen()[2].find("C:\\MY+DIR"), std::string::npos);
  EXPECT_FALSE(fs::exists(session.dir() / "MY+DIR"));
  session.Keys("Space");
  for (int i = 0; i < 100 && session.ScreenText().find("Invalid path") != std::string::npos; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(session.ScreenText().find("Invalid path"), std::string::npos);

  session.Keys("Escape");
  ASSERT_TRUE(session.WaitFor("Installation Aborted by Operator - Press any Key")) << session.ScreenText();
  EXPECT_EQ(session.ScreenText().find("IMPORTANT"), std::string::npos);  // start screen cleared
  session.Keys("Enter");
  for (int i = 0; i < 100 && session.ScreenText().find("Aborted") != std::string::npos; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(session.ScreenText().find("Aborted"), std::string::npos) << session.ScreenText();
}

TEST(InstallScreens, APatchedBlockInACopyOfTheProgramIsWhatTheCopyShows) {
  std::ifstream in(InstallProgram(), std::ios::binary);
  ASSERT_TRUE(in.good());
  std::string image((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::string first_marker = std::string("\x08") + "INSTBOS1";
  const std::size_t block = image.find(first_marker);
  ASSERT_NE(block, std::string::npos);
  EXPECT_EQ(image.find(first_marker, block + 1), std::string::npos);  // one block only
  ASSERT_EQ(image.substr(block + 7588, 9), std::string("\x08") + "INSTBOS2");
  // Title: a count byte and 30 characters at offset 18.
  std::string title = "Patched Product 9.9";
  title.resize(30, ' ');
  image[block + 18] = 30;
  image.replace(block + 19, 30, title);

  char pattern[] = "/tmp/install-copy-XXXXXX";
  const fs::path copy_dir = mkdtemp(pattern);
  const fs::path copy = copy_dir / "INSTALL";
  std::ofstream(copy, std::ios::binary) << image;
  chmod(copy.c_str(), 0755);
  {
    InstallerSession session(copy);
    ASSERT_TRUE(session.WaitFor("Patched Product 9.9")) << session.ScreenText();
    const std::vector<std::string> rows = session.Screen();
    EXPECT_NE(rows[0].find(" Patched Product 9.9 "), std::string::npos) << rows[0];
    EXPECT_NE(rows[2].find("Installing Patched Product 9.9 from"), std::string::npos) << rows[2];
    session.Keys("Escape");
    EXPECT_TRUE(session.WaitFor("Installation Aborted by Operator"));
    session.Keys("Enter");
  }
  std::error_code ignored;
  fs::remove_all(copy_dir, ignored);
}

}  // namespace
