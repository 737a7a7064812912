// TAPE.EXE hands every member of the volumes it lists over in the file TAPE_MEMBERS
// names, appended run after run: the members of a volume with their paths, types,
// sizes, times and link targets, then the volume's end with its number and title.
// A volume read but not listed (passed over in a stream) leaves nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "index/handover/member_record.h"
#include "tests/companions/tape/program_run.h"
#include "tests/support/handover_source.h"

namespace {

namespace handover = index_handover;
using companions_test::FileText;
using companions_test::ProgramRun;
using companions_test::Quoted;
using companions_test::RunProgram;
using companions_test::TempDirectory;

const std::string kTapeProgram = VAULTIX_BUILD_DIR "/dos/TAPE.EXE";

// The items of a hand-over file, one line each: "type path size [-> target]" or
// "end NUMBER TITLE COUNT".
std::vector<std::string> ItemLines(const std::string& bytes) {
  std::size_t at = 0;
  const handover::ByteSource source = test_support::SourceOf(bytes, at);
  std::vector<std::string> lines;
  while (const std::optional<handover::Item> item = handover::ReadItem(source)) {
    if (const auto& m = item->member) {
      lines.push_back(std::string(1, static_cast<char>(m->type)) + " " + m->path + " " + std::to_string(m->size) +
                      (m->target.empty() ? "" : " -> " + m->target) +
                      (m->mtime == 1688483220 || m->type == handover::MemberType::kDirectory ? "" : " (time?)"));
    } else {
      const auto& e = *item->volume_end;
      lines.push_back("end " + std::to_string(e.number) + " " + e.title + " " + std::to_string(e.members));
    }
  }
  EXPECT_EQ(at, bytes.size()) << "bytes after the last whole item";
  return lines;
}

class MemberHandover : public ::testing::Test {
 protected:
  void SetUp() override {
    Shell("mkdir -p src/etc 'src/with blank' && printf 'seven..' > src/etc/fstab && ln -s fstab src/etc/link && "
          "ln src/etc/fstab src/etc/hard && printf abc > \"src/with blank/$(printf 'caf\\351')\" && "
          "TZ=UTC touch -h -d '2023-07-04 15:07' src/etc/* src/with\\ blank/*");
    Shell("mkdir tape && tar --sort=name -cf tape/1.tar -V First -C src etc && "
          "tar -cf tape/2.tar -C src 'with blank' && echo not an archive > tape/README && mkfifo drive");
    // A .tar.gz cut in its last bytes, read again past the gzip filter's loss.
    Shell("mkdir cut && tar --sort=name -czf whole.tgz -V First -C src etc && "
          "head -c $(( $(stat -c %s whole.tgz) - 30 )) whole.tgz > cut/1.tgz");
  }
  void Shell(const std::string& command) {
    ASSERT_EQ(std::system(("cd " + Quoted(temp_.path().string()) + " && " + command).c_str()), 0) << command;
  }
  // tape: a TAPE setting, after shell text that may fill the drive.
  ProgramRun Search(const std::string& tape, const std::vector<std::string>& args) {
    const std::string members = tape.find("TAPE_MEMBERS") == std::string::npos ? " TAPE_MEMBERS=members" : "";
    return RunProgram(temp_.path(), tape + members + " TZ=UTC timeout 60", kTapeProgram, args);
  }
  std::string Members() const { return FileText(temp_.path() / "members"); }

  TempDirectory temp_;
};

const std::vector<std::string> kFirst = {"d etc/ 0",
                                         "f etc/fstab 7",
                                         "h etc/hard 0 -> etc/fstab",
                                         "l etc/link 0 -> fstab",
                                         "end 1 First 4"};
// Up to the cut, as tar lists it, under its label.
const std::vector<std::string> kCutFirst = {"d etc/ 0", "f etc/fstab 7", "h etc/hard 0 -> etc/fstab",
                                            "end 1 First 3"};
const std::vector<std::string> kSecond = {"d with blank/ 0", "f with blank/caf\xe9 3", "end 2 2.tar 2"};

std::vector<std::string> Joined(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST_F(MemberHandover, EachListedVolumeHandsOverEveryMemberAndItsEnd) {
  const struct {
    const char* what;
    std::string tape;
    std::vector<std::vector<std::string>> runs;
    std::vector<std::string> items;
    std::string feed = "";  // shell text before the first run alone
  } cases[] = {
      {"the whole tape", "TAPE=tape", {{"search", "*.*", "/s"}}, Joined(kFirst, kSecond)},
      {"one volume after the other, appended", "TAPE=tape",
       {{"search", "\\*.*", "/p", "/v=1"}, {"search", "\\*.*", "/p", "/v=2"}}, Joined(kFirst, kSecond)},
      // The volume searches take the volumes from the whole-tape search's memo.
      {"the whole tape, then one volume after the other", "TAPE=tape",
       {{"search", "*.*", "/s"}, {"search", "\\*.*", "/p", "/v=1"}, {"search", "\\*.*", "/p", "/v=2"}},
       Joined(Joined(kFirst, kSecond), Joined(kFirst, kSecond))},
      {"a cut .tar.gz read twice, then from the memo", "TAPE=cut",
       {{"search", "*.*", "/s"}, {"search", "\\*.*", "/p", "/v=1"}},
       Joined(kCutFirst, kCutFirst)},
      // The stream is written for the first run alone: the volume searches take it from
      // the memo without opening it, and a writer for each would be left waiting.
      {"a stream's whole tape, then its volumes from the memo", "TAPE=drive",
       {{"search", "*.*", "/s"}, {"search", "\\*.*", "/p", "/v=1"}, {"search", "\\*.*", "/p", "/v=2"}},
       Joined(Joined(kFirst, {"d with blank/ 0", "f with blank/caf\xe9 3", "end 2 Volume 2 2"}),
              Joined(kFirst, {"d with blank/ 0", "f with blank/caf\xe9 3", "end 2 Volume 2 2"})),
       "timeout 30 sh -c 'cat tape/1.tar tape/2.tar > drive' & "},
      {"the second volume of a stream, the first passed over",
       "timeout 30 sh -c 'cat tape/2.tar tape/1.tar tape/2.tar > drive' & TAPE=drive",
       {{"search", "*.*", "/v=2"}},
       {"d etc/ 0", "f etc/fstab 7", "h etc/hard 0 -> etc/fstab", "l etc/link 0 -> fstab", "end 2 First 4"}},
  };
  for (const auto& c : cases) {
    std::filesystem::remove(temp_.path() / "members");
    for (const std::vector<std::string>& args : c.runs) {
      const ProgramRun run = Search((&args == &c.runs.front() ? c.feed : "") + c.tape, args);
      EXPECT_EQ(run.exit_code, 0) << c.what << ": " << run.err;
    }
    std::vector<std::string> items = ItemLines(Members());
    EXPECT_EQ(items, c.items) << c.what;
  }
}

TEST_F(MemberHandover, AFileThatCannotBeWrittenLeavesTheListingWhole) {
  const ProgramRun plain = RunProgram(temp_.path(), "TAPE=tape", kTapeProgram, {"search", "*.*", "/s"});
  EXPECT_EQ(plain.exit_code, 0);
  EXPECT_FALSE(std::filesystem::exists(temp_.path() / "members"));
  for (const char* members : {"no/such/dir/members", "/dev/full"}) {
    const ProgramRun run =
        RunProgram(temp_.path(), std::string("TAPE=tape TAPE_MEMBERS=") + members, kTapeProgram, {"search", "*.*", "/s"});
    EXPECT_EQ(run.exit_code, 0) << members << ": " << run.err;
    EXPECT_EQ(run.out, plain.out) << members;
  }
}

// A disk that fills up: the file ends after the last volume handed over whole.
TEST_F(MemberHandover, AFullDiskLeavesOnlyWholeVolumes) {
  Shell("mkdir small && (mount -t tmpfs -o size=16k tmpfs small 2>/dev/null || true)");
  if (std::system(("mountpoint -q " + Quoted((temp_.path() / "small").string())).c_str()) != 0) {
    GTEST_SKIP() << "mounting a small tmpfs needs root";
  }
  // Two pages are left: the first two volumes' items fit, the third's do not.
  Shell("mkdir -p big && for i in $(seq 300); do : > big/file-with-a-long-name-$i.txt; done && "
        "tar --sort=name -cf tape/3.tar -C big . && head -c 8192 /dev/zero > small/filler");
  const ProgramRun run = Search("TAPE=tape TAPE_MEMBERS=small/members", {"search", "*.*", "/s"});
  Shell("cp small/members members; umount small");
  EXPECT_EQ(run.exit_code, 0) << run.err;
  const std::vector<std::string> items = ItemLines(Members());
  EXPECT_EQ(items, Joined(kFirst, kSecond));
}

}  // namespace
