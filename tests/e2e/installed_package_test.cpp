// The product as a user gets it, with the build tree's dos/ out of reach (an empty
// directory mounted over it in a private mount namespace): cmake --install into a
// temporary prefix, the installed vaultix-install from the installed diskette into
// a scratch C:, then the installed programs log a tape. And the Debian package's
// files and dependencies.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/e2e/catalog_tape_fixture.h"
#include "tests/support/installation_walk.h"
#include "tests/support/sanitized.h"
#include "tests/support/scratch_directory.h"
#include "tests/support/tmux_session.h"

namespace e2e {
namespace {

using test_support::RunCapture;
using test_support::ShellQuote;
using test_support::TmuxSession;

const fs::path kBuild = fs::path(VAULTIX_BUILD_DIR);

// The command run where the build tree's companions cannot be seen.
std::string WithoutBuildCompanions(const fs::path& empty, const std::string& command) {
  const std::string hide = "mount --bind " + ShellQuote(empty.string()) + " " + ShellQuote((kBuild / "dos").string()) +
                           " && test ! -e " + ShellQuote((kBuild / "dos" / "COMMAND.COM").string());
  return "unshare -m sh -c " + ShellQuote(hide + " && " + command);
}

// The installed programs as a user runs them: no COMSPEC, C: the scratch disk.
std::string UserCommand(const fs::path& disk_c, const std::string& rest) {
  return "env -u COMSPEC DOS_DRIVE_C=" + ShellQuote(disk_c.string()) + " VAULTIX_SPEED=0 TERM=xterm-256color " + rest;
}

int64_t BytesUnder(const fs::path& directory) {
  int64_t total = 0;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(directory))
    if (entry.is_regular_file()) total += static_cast<int64_t>(entry.file_size());
  return total;
}

// RequiredSpace of the block in an installer's program file.
int64_t RequiredSpaceOf(const fs::path& installer) {
  const std::string image = ReadBytes(installer);
  const std::size_t block = image.find(std::string("\x08") + "INSTBOS1");
  if (block == std::string::npos) return -1;
  const std::size_t count = static_cast<uint8_t>(image[block + 4890]);
  return std::stoll(image.substr(block + 4891, count));
}

class InstalledPackage : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(empty_);
    if (getuid() != 0 || std::system(WithoutBuildCompanions(empty_, "true").c_str()) != 0)
      GTEST_SKIP() << "hiding the build tree's dos/ needs root and a private mount namespace (unshare -m)";
    const std::string install = "cmake --install " + ShellQuote(kBuild.string()) + " --prefix " +
                                ShellQuote(prefix_.string()) + " >/dev/null";
    ASSERT_EQ(std::system(install.c_str()), 0) << install;
  }

  // A tape of one labelled GNU tar volume.
  fs::path MakeTape() {
    const fs::path content = scratch_.path() / "content";
    fs::create_directories(content / "sub");
    std::ofstream(content / "REPORT.TXT") << std::string(1234, 'r');
    std::ofstream(content / "sub" / "PLAN.DOC") << std::string(56, 'p');
    const fs::path tape = scratch_.path() / "VOLUME.TAR";
    const std::string tar = "tar -cf " + ShellQuote(tape.string()) + " --sort=name -V 'Installed test' -C " +
                            ShellQuote(content.string()) + " .";
    EXPECT_EQ(std::system(tar.c_str()), 0) << tar;
    return tape;
  }

  test_support::ScratchDirectory scratch_;
  fs::path empty_ = scratch_.path() / "empty";
  fs::path prefix_ = scratch_.path() / "prefix";
  fs::path disk_c_ = scratch_.path() / "c";
};

TEST_F(InstalledPackage, InstallsFromItsDisketteAndItsProgramsLogATape) {
  for (const char* file : {"bin/vaultix", "bin/vaultix-install", "lib/vaultix/dos/COMMAND.COM",
                           "lib/vaultix/dos/TAPE.EXE", "lib/vaultix/dos/KELBOBL.COM", "lib/vaultix/dos/KELBOUBL.COM",
                           "lib/vaultix/dos/DBFCONV.EXE", "lib/vaultix/diskette/INSTALL.EXE",
                           "lib/vaultix/diskette/VAULTIX.EXE", "lib/vaultix/diskette/DATA",
                           "share/vaultix/diskette/INSTALL.EXE", "share/doc/vaultix/README",
                           "share/doc/vaultix/README.1ST", "share/doc/vaultix/USERDOC.TXT",
                           "share/doc/vaultix/copyright", "share/doc/vaultix/changelog.gz",
                           "share/man/man1/vaultix.1.gz", "share/man/man1/vaultix-install.1.gz"})
    EXPECT_TRUE(fs::is_regular_file(prefix_ / file)) << file;
  fs::create_directories(disk_c_);
  {
    TmuxSession session(scratch_.path().string(),
                        WithoutBuildCompanions(empty_, UserCommand(disk_c_, ShellQuote((prefix_ / "bin/vaultix-install").string()))));
    ASSERT_TRUE(session.WaitFor("IMPORTANT !!")) << session.Screen();
    EXPECT_NE(session.Screen().find("from A: to"), std::string::npos) << session.Screen();
    session.SendKeys("Enter");
    ASSERT_TRUE(session.WaitFor("Change To Application Directory?", 20000)) << session.Screen();
    ASSERT_TRUE(test_support::FinishInstallation(session));
  }
  const fs::path tape_dir = disk_c_ / "TAPE";
  const fs::path diskette = prefix_ / "lib/vaultix/diskette";
  EXPECT_EQ(ReadBytes(tape_dir / "VAULTIX.EXE"), ReadBytes(diskette / "VAULTIX.EXE"));
  EXPECT_EQ(BytesUnder(tape_dir), RequiredSpaceOf(diskette / "INSTALL.EXE"))
      << "the installer asks for other than the bytes it copies";

  // The copy in C:\TAPE, far from the installation, and the installed bin/vaultix.
  const fs::path tape = MakeTape();
  struct Run {
    std::string program;
    std::string catalog;
  };
  const Run runs[] = {{"./VAULTIX.EXE", "COPIED"}, {ShellQuote((prefix_ / "bin/vaultix").string()), "BINARY"}};
  for (const Run& run : runs) {
    {
      TmuxSession session(tape_dir.string(),
                          WithoutBuildCompanions(empty_, UserCommand(disk_c_, "TAPE=" + ShellQuote(tape.string()) +
                                                                                   " " + run.program + " " + run.catalog)));
      ASSERT_TRUE(session.WaitFor("[exit 0]", 30000)) << run.program << "\n" << session.Screen();
    }
    const fs::path catalog = tape_dir / "DATA" / run.catalog;
    std::vector<std::string> names;
    for (const Entry& entry : DataRecords(catalog.string() + ".DTA")) {
      names.push_back(entry.name.substr(0, entry.name.find_last_not_of(' ') + 1));
      EXPECT_EQ(entry.size, entry.name.starts_with("PLAN") ? 56 : 1234) << entry.name;
    }
    EXPECT_EQ(names, (std::vector<std::string>{"PLAN.DOC", "REPORT.TXT"})) << run.program;
    EXPECT_EQ(Titles(catalog.string() + ".IND"), std::vector<std::string>{"Installed test"}) << run.program;
  }
}

// The package cpack makes of the build tree, made once for the tests below and
// unpacked beside it; empty when cpack failed, with its output in error.
struct BuiltPackage {
  test_support::ScratchDirectory scratch;
  fs::path deb;
  std::string error;
  fs::path Unpacked() const { return scratch.path() / "unpacked"; }
};

const BuiltPackage& Package() {
  static const BuiltPackage* built = [] {
    auto* package = new BuiltPackage();
    const std::string cpack = "cd " + ShellQuote(kBuild.string()) + " && cpack -G DEB -B " +
                              ShellQuote(package->scratch.path().string()) + " 2>&1";
    package->error = RunCapture(cpack);
    for (const fs::directory_entry& entry : fs::directory_iterator(package->scratch.path()))
      if (entry.path().extension() == ".deb") package->deb = entry.path();
    const std::string unpack = "dpkg-deb -x " + ShellQuote(package->deb.string()) + " " +
                               ShellQuote(package->Unpacked().string());
    if (package->deb.empty() || std::system(unpack.c_str()) != 0) package->deb.clear();
    return package;
  }();
  return *built;
}

class DebianPackage : public ::testing::Test {
 protected:
  void SetUp() override {
    if (test_support::kSanitized) GTEST_SKIP() << "a sanitized tree is no release build: nothing to package";
    ASSERT_FALSE(deb_.empty()) << "cpack made no package:\n" << Package().error;
  }

  // Every ELF file of the unpacked package.
  static std::vector<fs::path> Programs() {
    std::vector<fs::path> programs;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(Package().Unpacked()))
      if (entry.is_regular_file() && !entry.is_symlink() && ReadBytes(entry.path()).starts_with("\x7f" "ELF"))
        programs.push_back(entry.path());
    return programs;
  }

  const fs::path deb_ = test_support::kSanitized ? fs::path() : Package().deb;
};

TEST_F(DebianPackage, HoldsTheInstalledTreeAndDependsOnTheLibrariesItsProgramsUse) {
  const std::string files = RunCapture("dpkg-deb -c " + ShellQuote(deb_.string()));
  for (const char* file : {"./usr/bin/vaultix", "./usr/bin/vaultix-install", "./usr/lib/vaultix/dos/COMMAND.COM",
                           "./usr/lib/vaultix/dos/TAPE.EXE", "./usr/lib/vaultix/dos/DBFCONV.EXE",
                           "./usr/lib/vaultix/diskette/INSTALL.EXE", "./usr/lib/vaultix/diskette/VAULTIX.CFG",
                           "./usr/share/doc/vaultix/USERDOC.TXT", "./usr/share/doc/vaultix/copyright",
                           "./usr/share/man/man1/vaultix.1.gz", "./usr/share/bash-completion/completions/vaultix"})
    EXPECT_NE(files.find(std::string(file) + "\n"), std::string::npos) << file << "\n" << files;
  EXPECT_NE(files.find("./usr/share/vaultix/diskette -> ../../lib/vaultix/diskette"), std::string::npos) << files;
  EXPECT_EQ(files.find("gtest"), std::string::npos) << files;

  const std::string depends = RunCapture("dpkg-deb -f " + ShellQuote(deb_.string()) + " Depends");
  for (const char* library : {"libarchive13", "libcups2", "libshp2", "libsqlite3-0", "libc6"})
    EXPECT_NE(depends.find(library), std::string::npos) << library << " missing from: " << depends;
  EXPECT_TRUE(depends.find("libtinfo6") != std::string::npos || depends.find("libncursesw6") != std::string::npos)
      << depends;

  // The diskette's program, copied by its installer into a user's directory, looks
  // for its companions where the package puts them.
  const std::string directory = "/usr/lib/vaultix/dos";
  const std::string record = std::string("VAULTIX:INSTALLED-COMPANIONS:") + static_cast<char>(directory.size()) +
                             '\0' + directory;
  EXPECT_NE(ReadBytes(Package().Unpacked() / "usr/lib/vaultix/diskette/VAULTIX.EXE").find(record), std::string::npos);
}

TEST_F(DebianPackage, LintianFindsNoErrorNorWarning) {
  const std::string report = RunCapture("lintian --display-info " + ShellQuote(deb_.string()) + " 2>&1");
  std::size_t start = 0;
  for (std::size_t end = report.find('\n'); end != std::string::npos; end = report.find('\n', start)) {
    const std::string line = report.substr(start, end - start);
    EXPECT_FALSE(line.starts_with("E: ") || line.starts_with("W: ") || line.find(": hardening-") != std::string::npos)
        << line;
    start = end + 1;
  }
  EXPECT_EQ(report.find("command not found"), std::string::npos) << report;
}

// Each program is linked to the shared libraries, binds them all at start behind
// read-only relocations, and calls the checked forms of the C library's functions.
TEST_F(DebianPackage, EveryProgramIsHardenedAndLinkedShared) {
  // Functions the C library also has in a checked (_chk) form.
  const std::vector<std::string> fortifiable = {"memcpy", "memmove", "memset", "strcpy", "strncpy", "strcat",
                                                "sprintf", "snprintf", "vsnprintf", "fprintf", "read", "pread",
                                                "readlink", "getcwd", "realpath", "fgets", "poll", "ppoll"};
  const std::vector<fs::path> programs = Programs();
  EXPECT_GE(programs.size(), 10u);
  for (const fs::path& program : programs) {
    const std::string quoted = ShellQuote(program.string());
    const std::string dynamic = RunCapture("readelf -dW " + quoted);
    EXPECT_NE(dynamic.find("(NEEDED)"), std::string::npos) << program << " is not linked to shared libraries";
    EXPECT_NE(dynamic.find("BIND_NOW"), std::string::npos) << program;
    EXPECT_NE(RunCapture("readelf -lW " + quoted).find("GNU_RELRO"), std::string::npos) << program;
    const std::string symbols = RunCapture("readelf --dyn-syms -W " + quoted);
    if (symbols.find("_chk@") != std::string::npos) continue;
    for (const std::string& function : fortifiable)
      EXPECT_EQ(symbols.find(" " + function + "@"), std::string::npos)
          << program << " calls " << function << " unchecked and no checked function";
  }
}

}  // namespace
}  // namespace e2e
