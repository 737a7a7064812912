// TAPE.EXE run as a child process on tapes made here with GNU tar, zip and the
// archive library.
#include <archive.h>
#include <archive_entry.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <set>
#include <sstream>

#include "companions/tape/short_names.h"
#include "companions/tape/volume_memo.h"
#include "tests/companions/tape/program_run.h"

namespace {

namespace fs = std::filesystem;
using companions_test::ControlBytes;
using companions_test::Quoted;
using companions_test::RunProgram;
using companions_test::TempDirectory;
using companions_test::WriteFile;

const std::string kTapeProgram = VAULTIX_BUILD_DIR "/dos/TAPE.EXE";

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
    lines.push_back(text.substr(start, end - start));
  }
  EXPECT_EQ(start, text.size()) << "a line without CR LF at the end";
  return lines;
}

// A failed search prints no listing lines: only its notes, the failure the last.
bool OnlyNotes(const std::string& out) {
  const std::vector<std::string> lines = Lines(out);
  return !lines.empty() && std::all_of(lines.begin(), lines.end(),
                                       [](const std::string& line) { return line.starts_with("note: "); });
}

class TapeProgram : public ::testing::Test {
 protected:
  fs::path Root() const { return temp_.path(); }

  void Shell(const std::string& command) {
    ASSERT_EQ(std::system(("cd " + Quoted(Root().string()) + " && " + command).c_str()), 0) << command;
  }

  // A file of the given size under src/, dated in UTC.
  void MakeFile(const std::string& path, std::size_t size, const std::string& stamp = "2023-07-04 15:07") {
    WriteFile(Root() / "src" / path, std::string(size, 'x'));
    Shell("TZ=UTC touch -d " + Quoted(stamp) + " " + Quoted("src/" + path));
  }

  // tar of everything under src/, with a volume label unless it is empty.
  void MakeTar(const std::string& archive, const std::string& label, const std::string& options = "-cf") {
    fs::create_directories(Root() / fs::path(archive).parent_path());
    const std::string labelling = label.empty() ? "" : " -V " + Quoted(label);
    Shell("tar " + options + " " + Quoted(archive) + labelling + " -C src .");
  }

  companions_test::ProgramRun Search(const std::string& tape, const std::vector<std::string>& args) {
    const std::string setting = tape.empty() ? "env -u TAPE" : "TAPE=" + Quoted((Root() / tape).string());
    return RunProgram(Root(), "TZ=UTC " + setting, kTapeProgram, args);
  }

  std::vector<std::string> Listing(const std::string& tape, const std::vector<std::string>& args) {
    const auto run = Search(tape, args);
    EXPECT_EQ(run.exit_code, 0) << run.err;
    return Lines(run.out);
  }

  // The memo that the runs, with Root() as their temporary directory, keep.
  fs::path Memo() const {
    setenv("TMPDIR", Root().c_str(), 1);
    const fs::path memo = tape::MemoPathFor(Root().string());
    unsetenv("TMPDIR");
    return memo;
  }

  TempDirectory temp_;
};

TEST_F(TapeProgram, DirectoryTapeListsEachVolumeUnderItsLabel) {
  MakeFile("ONE.TXT", 10);
  MakeTar("tape/vol1.tar", "Title One");
  MakeFile("TWO.TXT", 20);
  MakeTar("tape/vol2.tar", "Title Two");
  fs::remove(Root() / "src/ONE.TXT");
  MakeTar("tape/vol3.tar", "Title Three");
  const std::string one = "ONE.TXT                 10  07-04-23   3:07p";
  const std::string two = "TWO.TXT                 20  07-04-23   3:07p";

  EXPECT_EQ(Listing("tape", {"search", "*.*", "/s", "/p"}),
            (std::vector<std::string>{"Volume title: Title One", one, "Volume title: Title Two", one, two,
                                      "Volume title: Title Three", two}));
  EXPECT_EQ(Listing("tape", {"search", "\\*.*", "/p", "/v=2", "/l=\"\""}),
            (std::vector<std::string>{"Volume title: Title Two", one, two}));
  EXPECT_EQ(Listing("tape", {"SEARCH", "\\*.*", "/P", "/V=3", "/L=\"\""}),
            (std::vector<std::string>{"Volume title: Title Three", two}));
  EXPECT_EQ(Listing("tape", {"search", "*.*"}), (std::vector<std::string>{"Volume title: Title One", one}));
  EXPECT_EQ(Listing("tape", {"search", "two.*", "/S"}),
            (std::vector<std::string>{"Volume title: Title One", "Volume title: Title Two", two,
                                      "Volume title: Title Three", two}));
}

TEST_F(TapeProgram, ListingColumnsHoldSizeDateAndTwelveHourTime) {
  struct Case {
    std::string name;
    std::size_t size;
    std::string stamp;
    std::string line;
  };
  const std::vector<Case> cases = {
      {"BIG.DAT", 1234567, "2023-07-04 15:07", "BIG.DAT          1,234,567  07-04-23   3:07p"},
      {"EMPTY.TXT", 0, "1999-12-31 00:05", "EMPTY.TXT                0  12-31-99  12:05a"},
      {"NOON.TXT", 999, "2000-01-02 12:00", "NOON.TXT               999  01-02-00  12:00p"},
      {"MORNING.TXT", 1000, "2010-10-10 11:59", "MORNING.TXT          1,000  10-10-10  11:59a"},
      {"AUTOEXEC.BAT", 12345678, "1994-05-06 23:01", "AUTOEXEC.BAT    12,345,678  05-06-94  11:01p"},
  };
  std::vector<std::string> expected = {"Volume title: Columns"};
  for (const Case& c : cases) {
    MakeFile(c.name, c.size, c.stamp);
    expected.push_back(c.line);
  }
  // The files go in in the order of the table.
  std::string names;
  for (const Case& c : cases) names += " " + Quoted(c.name);
  Shell("tar -cf columns.tar -V Columns -C src" + names);
  EXPECT_EQ(Listing("columns.tar", {"search", "*.*"}), expected);
}

TEST_F(TapeProgram, TitleFallsBackToTheArchiveFileName) {
  MakeFile("A.TXT", 1);
  MakeTar("tape/plain.tar", "");
  MakeTar("tape/zipped.tar.gz", "Packed Label", "-czf");
  EXPECT_EQ(Listing("tape", {"search", "*.*", "/s"}),
            (std::vector<std::string>{"Volume title: plain.tar", "A.TXT                    1  07-04-23   3:07p",
                                      "Volume title: Packed Label", "A.TXT                    1  07-04-23   3:07p"}));
  EXPECT_EQ(Listing("tape/plain.tar", {"search", "*.*"}).front(), "Volume title: plain.tar");
  EXPECT_EQ(Listing("tape/zipped.tar.gz", {"search", "*.*"}).front(), "Volume title: Packed Label");
}

TEST_F(TapeProgram, ControlCharactersInTitleArePrintedSafely) {
  MakeFile("A.TXT", 1);
  MakeTar("bad.tar", "Tab\there\rCR");
  EXPECT_EQ(Listing("bad.tar", {"search", "*.*"}).front(), "Volume title: Tab?here?CR");
}

// Names from the tape, the TAPE variable and the command line reach the terminal
// with their control characters shown as "?", on standard output and on standard
// error alike.
TEST_F(TapeProgram, ControlCharactersFromOutsideNeverReachTheTerminal) {
  const std::string retitle = "\x1B]0;PWNED\x07";
  MakeFile(retitle + ".txt", 1);
  MakeFile("csi\xC2\x9B" "2J.txt", 1);
  MakeTar("tape/1.tar", retitle);
  WriteFile(Root() / "skipped" / ("z" + retitle + ".tar"), "not an archive\n");
  struct Case {
    std::string what;
    std::string tape;
    std::vector<std::string> args;
    std::string out;
    std::string err;
  };
  const std::vector<Case> cases = {
      {"a skipped file's name in a note", "skipped", {"search", "*.*", "/s"},
       "note: z?]0;PWNED?.tar skipped: not an archive (Unrecognized archive format)\r\n"
       "note: the tape " + (Root() / "skipped").string() + " holds no volumes\r\n",
       "TAPE: the tape " + (Root() / "skipped").string() + " holds no volumes\n"},
      {"the label and member names in the listing", "tape", {"search", "*.*"},
       "Volume title: ?]0;PWNED?\r\n__0~F0A5.TXT             1  07-04-23   3:07p\r\n"
       "CSI~0533.TXT             1  07-04-23   3:07p\r\n",
       ""},
      {"the tape's path", "caf\xC3\xA9\x1B[2J\xC2\x9B", {"search", "*.*"},
       "note: no tape at " + (Root() / "caf\x82?[2J?").string() + ": No such file or directory\r\n",
       "TAPE: no tape at " + (Root() / "caf\xC3\xA9?[2J?").string() + ": No such file or directory\n"},
      {"a word of the command line", "tape", {"search", "*.*", "\x1B[2J"}, "", "TAPE: more than one pattern: ?[2J\n"},
      {"a switch", "tape", {"search", "*.*", "/\x9B" "2J"}, "", "TAPE: unknown switch /?2J\n"},
  };
  for (const Case& c : cases) {
    const auto run = Search(c.tape, c.args);
    EXPECT_EQ(run.exit_code, c.err.empty() ? 0 : 1) << c.what;
    EXPECT_EQ(run.out, c.out) << c.what;
    EXPECT_EQ(run.err, c.err) << c.what;
    EXPECT_EQ(ControlBytes(run.out + run.err), "") << c.what;
  }
}

// An archive with one file, written with the archive library in the given format.
void WriteArchive(const fs::path& path, int (*set_format)(archive*), const std::string& name, std::size_t size) {
  const std::time_t modified = 1688483220;  // 2023-07-04 15:07 UTC
  const std::string data(size, 'r');
  archive* writer = archive_write_new();
  set_format(writer);
  ASSERT_EQ(archive_write_open_filename(writer, path.c_str()), ARCHIVE_OK);
  archive_entry* entry = archive_entry_new();
  archive_entry_set_pathname(entry, name.c_str());
  archive_entry_set_filetype(entry, AE_IFREG);
  archive_entry_set_perm(entry, 0644);
  archive_entry_set_size(entry, static_cast<la_int64_t>(data.size()));
  archive_entry_set_mtime(entry, modified, 0);
  archive_write_header(writer, entry);
  archive_write_data(writer, data.data(), data.size());
  archive_entry_free(entry);
  archive_write_free(writer);
}

// A pax member of the given size whose data is all hole but its last byte, so that
// the archive stays small whatever the size.
void WriteSparseArchive(const fs::path& path, const std::string& name, uint64_t size) {
  archive* writer = archive_write_new();
  archive_write_set_format_pax_restricted(writer);
  ASSERT_EQ(archive_write_open_filename(writer, path.c_str()), ARCHIVE_OK);
  archive_entry* entry = archive_entry_new();
  archive_entry_set_pathname(entry, name.c_str());
  archive_entry_set_filetype(entry, AE_IFREG);
  archive_entry_set_perm(entry, 0644);
  archive_entry_set_size(entry, static_cast<la_int64_t>(size));
  archive_entry_sparse_add_entry(entry, static_cast<la_int64_t>(size - 1), 1);
  archive_entry_set_mtime(entry, 1688483220, 0);  // 2023-07-04 15:07 UTC
  EXPECT_EQ(archive_write_header(writer, entry), ARCHIVE_OK);
  EXPECT_EQ(archive_write_data(writer, "x", 1), 1);
  archive_entry_free(entry);
  archive_write_free(writer);
}

// Sparse members: the sizes come from the headers and cost no disk. A size wider
// than its 13 columns shows as the largest they hold, so the date keeps its place.
TEST_F(TapeProgram, SizesTooWideForTheirColumnsShowAsTheLargestThatFits) {
  struct Case {
    std::string name;
    uint64_t size;
    std::string columns;
  };
  const std::vector<Case> cases = {
      {"THREE.GB", uint64_t{3} << 30, "3,221,225,472"},
      {"FITS.DAT", 9999999999, "9,999,999,999"},
      {"PAST.DAT", 10000000000, "9,999,999,999"},
      {"TEN.GB", uint64_t{10} << 30, "9,999,999,999"},
  };
  std::vector<std::string> expected = {"Volume title: Big files"};
  std::string names;
  for (const Case& c : cases) {
    MakeFile(c.name, 0);
    fs::resize_file(Root() / "src" / c.name, c.size);
    Shell("TZ=UTC touch -d '2023-07-04 15:07' src/" + c.name);
    names += " " + c.name;
    expected.push_back((c.name + "            ").substr(0, 12) + " " + c.columns + "  07-04-23   3:07p");
  }
  fs::create_directories(Root() / "tape");
  Shell("tar --sparse --format=gnu -cf tape/1.tar -V 'Big files' -C src" + names);
  ASSERT_LT(fs::file_size(Root() / "tape/1.tar"), 1u << 20);
  // Twenty terabytes are more than many file systems allow in one file.
  WriteSparseArchive(Root() / "tape/2.tar", "TWENTY.TB", uint64_t{20} << 40);
  expected.push_back("Volume title: 2.tar");
  expected.push_back("TWENTY.TB    9,999,999,999  07-04-23   3:07p");
  EXPECT_EQ(Listing("tape", {"search", "*.*", "/s"}), expected);
}

// Old tars stored a directory as a regular member whose name ends in "/"; the
// archive library tells them apart by the last of the path's wide characters,
// which TAPE.EXE gives it itself for ASCII (path_characters.h), the C library for
// the rest.
TEST_F(TapeProgram, RegularMembersEndingInASlashAreDirectories) {
  fs::create_directories(Root() / "tape");
  archive* writer = archive_write_new();
  archive_write_set_format_ustar(writer);
  ASSERT_EQ(archive_write_open_filename(writer, (Root() / "tape/old.tar").c_str()), ARCHIVE_OK);
  archive_entry* entry = archive_entry_new();
  for (const char* path : {"old/DIR/", "old/M\xC3\xA4rz/", "old/Caf\xC3\xA9 au lait.txt", "old/\xC3\xA9t\xC3\xA9", "old/FILE.TXT"}) {
    archive_entry_clear(entry);
    archive_entry_set_pathname(entry, path);
    archive_entry_set_filetype(entry, AE_IFREG);
    archive_entry_set_perm(entry, 0644);
    archive_entry_set_mtime(entry, 1688483220, 0);  // 2023-07-04 15:07 UTC
    EXPECT_EQ(archive_write_header(writer, entry), ARCHIVE_OK) << path;
  }
  archive_entry_free(entry);
  archive_write_free(writer);
  EXPECT_EQ(Listing("tape/old.tar", {"search", "*.*"}),
            (std::vector<std::string>{"Volume title: old.tar", "CAF~7994.TXT             0  07-04-23   3:07p",
                                      "_T_~532D                 0  07-04-23   3:07p",
                                      "FILE.TXT                 0  07-04-23   3:07p"}));
}

// A xar volume's table of contents is XML, read by the XML library TAPE.EXE carries.
TEST_F(TapeProgram, ZipCpioSevenZipIsoAndXarVolumes) {
  MakeFile("docs/README.TXT", 2048);
  fs::create_directories(Root() / "tape");
  Shell("cd src && zip -qr ../tape/a.zip docs");
  WriteArchive(Root() / "tape/b.cpio", archive_write_set_format_cpio_newc, "data/report.doc", 5000);
  WriteArchive(Root() / "tape/c.7z", archive_write_set_format_7zip, "setup.exe", 70000);
  WriteArchive(Root() / "tape/d.iso", archive_write_set_format_iso9660, "cd/notes.txt", 100);
  WriteArchive(Root() / "tape/e.xar", archive_write_set_format_xar, "pkg/payload.bin", 300);
  EXPECT_EQ(Listing("tape", {"search", "*.*", "/s"}),
            (std::vector<std::string>{"Volume title: a.zip", "README.TXT           2,048  07-04-23   3:07p",
                                      "Volume title: b.cpio", "REPORT.DOC           5,000  07-04-23   3:07p",
                                      "Volume title: c.7z", "SETUP.EXE           70,000  07-04-23   3:07p",
                                      "Volume title: d.iso", "NOTES.TXT              100  07-04-23   3:07p",
                                      "Volume title: e.xar", "PAYLOAD.BIN            300  07-04-23   3:07p"}));
}

TEST_F(TapeProgram, DirectoriesAreNotListedAndEveryDirectoryIsSearched) {
  MakeFile("TOP.TXT", 1);
  MakeFile("DOS/COMMAND.COM", 2);
  MakeFile("DOS/UTIL/SORT.EXE", 3);
  fs::create_directories(Root() / "src/EMPTY.DIR");
  MakeTar("t.tar", "Dirs");
  std::vector<std::string> names;
  for (const std::string& line : Listing("t.tar", {"search", "\\*.*"})) names.push_back(line.substr(0, 12));
  std::sort(names.begin() + 1, names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"Volume title", "COMMAND.COM ", "SORT.EXE    ", "TOP.TXT     "}));

  const auto exe = Listing("t.tar", {"search", "*.EXE"});
  ASSERT_EQ(exe.size(), 2u);
  EXPECT_EQ(exe[1].substr(0, 12), "SORT.EXE    ");
  const auto below_dos = Listing("t.tar", {"search", "\\dos\\*.*"});
  EXPECT_EQ(below_dos.size(), 3u);
}

TEST_F(TapeProgram, LongAndStrangeNamesGetUniqueAliasesWithinTheirDirectory) {
  const std::vector<std::string> names = {
      "Long File Name.txt", "Long File Names.txt", "LONGFI~1.TXT", "readme.txt",
      "M\xC3\xA4rz Bericht.doc", "ctrl\x01name.txt", std::string(200, 'z') + ".data", "archive.tar.gz",
      ".hidden", "a+b=c;d.txt"};
  std::string list;
  for (const std::string& name : names) {
    MakeFile("one/" + name, 1);
    MakeFile("two/" + name, 1);
    list += " " + Quoted("one/" + name) + " " + Quoted("two/" + name);
  }
  Shell("tar -cf strange.tar -C src" + list);
  const auto lines = Listing("strange.tar", {"search", "*.*"});
  ASSERT_EQ(lines.size(), 1 + 2 * names.size());
  std::vector<std::string> one;
  std::vector<std::string> two;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const std::string name = lines[i].substr(0, lines[i].find(' '));
    EXPECT_TRUE(tape::IsPlainShortName(name)) << name;
    (i % 2 == 1 ? one : two).push_back(name);
  }
  EXPECT_EQ(one, two);
  EXPECT_EQ(std::set<std::string>(one.begin(), one.end()).size(), one.size());
  EXPECT_EQ(one, (std::vector<std::string>{"LON~3F97.TXT", "LON~2BC0.TXT", "LONGFI~1.TXT", "README.TXT",
                                           "M_R~1243.DOC", "CTR~3228.TXT", "ZZZ~EAEF.DAT", "ARC~DBC7.GZ",
                                           "HID~B54C", "A_B~D8A7.TXT"}));
}

// Shell text that writes what the commands give into the fifo "drive" in the
// background; the open of the fifo is under the timeout too, so that the writer
// never outlives a reader that did not come.
std::string IntoTheDrive(const std::string& commands) {
  return "timeout 60 sh -c " + Quoted("(" + commands + ") > drive 2>/dev/null") + " & ";
}

TEST_F(TapeProgram, StreamOfArchivesReadAsADevice) {
  MakeFile("A.TXT", 7);
  MakeTar("labelled.tar.gz", "Streamed", "-czf");
  MakeTar("plain.tar", "");
  Shell("mkfifo drive");
  for (const auto& [archive, title] : {std::pair{"labelled.tar.gz", "Streamed"}, std::pair{"plain.tar", "Volume 1"}}) {
    const auto run = RunProgram(Root(), IntoTheDrive("cat " + std::string(archive)) + "TZ=UTC TAPE=drive", kTapeProgram,
                                {"search", "*.*", "/s"});
    EXPECT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(Lines(run.out), (std::vector<std::string>{std::string("Volume title: ") + title,
                                                        "A.TXT                    7  07-04-23   3:07p"}));
  }
  // Without the memo of the searches above, a volume search reads the stream.
  fs::remove(Memo());
  const auto past_end = RunProgram(Root(), IntoTheDrive("cat plain.tar") + "TAPE=drive", kTapeProgram,
                                   {"search", "*.*", "/v=2"});
  EXPECT_EQ(past_end.exit_code, 1);
  EXPECT_EQ(past_end.out, "note: no volume 2: the tape holds 1 volume\r\n");
}

// A stream is read once: in a logging pass the volume searches take its volumes
// from the whole-tape search's memo, the last one removes it, and a volume search
// that finds no memo and a stream that sends nothing says so at once.
TEST_F(TapeProgram, VolumeSearchesOfAStreamTakeItFromTheMemo) {
  MakeFile("A.TXT", 7);
  MakeTar("one.tar", "First");
  fs::remove_all(Root() / "src");
  MakeFile("B.TXT", 9);
  MakeTar("two.tar.gz", "", "-czf");
  Shell("mkfifo drive");
  const std::string drive = "TZ=UTC TAPE=drive";
  const auto search = [&](const std::string& prefix, const std::string& volume) {
    return RunProgram(Root(), prefix + drive, kTapeProgram, {"search", "*.*", volume});
  };
  const auto whole = search(IntoTheDrive("cat one.tar two.tar.gz"), "/s");
  ASSERT_EQ(whole.exit_code, 0) << whole.err;
  const std::vector<std::string> first = {"Volume title: First", "A.TXT                    7  07-04-23   3:07p"};
  const std::vector<std::string> second = {"Volume title: Volume 2", "B.TXT                    9  07-04-23   3:07p"};
  const std::vector<std::string> both = {first[0], first[1], second[0], second[1]};
  EXPECT_EQ(Lines(whole.out), both);
  struct Case {
    std::string volume;
    int exit_code;
    std::vector<std::string> lines;
  };
  const std::vector<Case> cases = {
      {"/v=1", 0, first},
      {"/v=3", 1, {"note: no volume 3: the tape holds 2 volumes"}},
      {"/v=2", 0, second},
      {"/v=1", 1,
       {"note: the tape drive sends nothing: a stream is read once, by the search of the whole tape, and nothing "
        "of that search is kept"}},
  };
  for (const Case& c : cases) {
    const auto start = std::chrono::steady_clock::now();
    const auto run = search("", c.volume);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3)) << c.volume;
    EXPECT_EQ(run.exit_code, c.exit_code) << c.volume << ": " << run.err;
    EXPECT_EQ(Lines(run.out), c.lines) << c.volume;
  }
  EXPECT_FALSE(fs::exists(Memo())) << "the stream's last volume listed";
  // Written again, a stream without a memo is read as it comes.
  const auto again = search(IntoTheDrive("cat one.tar two.tar.gz"), "/v=2");
  EXPECT_EQ(again.exit_code, 0) << again.err;
  EXPECT_EQ(Lines(again.out), second);
}

// Directories of hundreds of clashing long names, their members in directory order
// and interleaved (a file of one, then a file of the other), read from a file and
// through a pipe: each directory's aliases follow its own names in archive order.
TEST_F(TapeProgram, InterleavedDirectoriesGetTheAliasesOfGroupedOnes) {
  std::vector<std::string> names;
  for (int i = 1; i <= 300; ++i) names.push_back("Long File Name " + std::to_string(i) + ".txt");
  names.insert(names.begin() + 150, {"LONGFI~7.TXT", "long file name 3.txt"});
  std::string grouped;
  std::string interleaved;
  for (const std::string& name : names) {
    MakeFile("one/" + name, 1);
    MakeFile("two/" + name, 2);
    grouped += "one/" + name + "\n";
    interleaved += "two/" + name + "\none/" + name + "\n";
  }
  for (const std::string& name : names) grouped += "two/" + name + "\n";
  Shell("printf '" + grouped + "' > grouped.list && printf '" + interleaved + "' > interleaved.list");
  Shell("tar -cf grouped.tar -C src -T grouped.list && tar -cf interleaved.tar -C src -T interleaved.list");
  Shell("mkfifo drive");

  const std::vector<std::string> aliases = tape::ShortNamesOfDirectory(names);
  ASSERT_EQ(aliases[299], "LON~FD0F.TXT");
  const auto short_names_by_size = [](const std::vector<std::string>& lines) {
    std::map<char, std::vector<std::string>> by_size;  // the sizes tell the directories apart
    for (std::size_t i = 1; i < lines.size(); ++i) {
      by_size[lines[i][25]].push_back(lines[i].substr(0, lines[i].find(' ')));
    }
    return by_size;
  };
  const std::map<char, std::vector<std::string>> expected = {{'1', aliases}, {'2', aliases}};
  EXPECT_EQ(short_names_by_size(Listing("grouped.tar", {"search", "*.*"})), expected);
  EXPECT_EQ(short_names_by_size(Listing("interleaved.tar", {"search", "*.*"})), expected);
  const auto piped = RunProgram(Root(), IntoTheDrive("cat interleaved.tar") + "TZ=UTC TAPE=drive", kTapeProgram,
                                {"search", "*.*"});
  EXPECT_EQ(piped.exit_code, 0) << piped.err;
  EXPECT_EQ(short_names_by_size(Lines(piped.out)), expected);
  // Only the searched directory's names are settled; the others' are passed over.
  std::vector<std::string> from_hundred;
  std::copy_if(aliases.begin(), aliases.end(), std::back_inserter(from_hundred),
               [](const std::string& alias) { return alias.starts_with("LON~1"); });
  EXPECT_EQ(short_names_by_size(Listing("interleaved.tar", {"search", "\\TWO\\LON~1*.TXT"})),
            (std::map<char, std::vector<std::string>>{{'2', from_hundred}}));
}

// Character devices that are no tape drive, and a stream of zeros without end: the
// tape holds no volume, told within a bounded read. /dev/zero reads as one empty tar
// archive after another, without a filemark between them.
TEST_F(TapeProgram, EndlessStreamsAreUnreadableTapes) {
  MakeFile("A.TXT", 7);
  MakeTar("plain.tar", "");
  Shell("mkfifo drive");
  struct Case {
    std::string what;
    std::string setting;  // shell text before the program
    std::vector<std::string> args;
  };
  const std::vector<Case> cases = {
      {"/dev/zero, first volume", "TAPE=/dev/zero", {"search", "*.*"}},
      {"/dev/zero, every volume", "TAPE=/dev/zero", {"search", "*.*", "/s"}},
      {"/dev/zero, a later volume", "TAPE=/dev/zero", {"search", "*.*", "/v=3"}},
      {"/dev/full", "TAPE=/dev/full", {"search", "*.*", "/s"}},
      {"/dev/urandom", "TAPE=/dev/urandom", {"search", "*.*", "/s"}},
      {"/dev/null", "TAPE=/dev/null", {"search", "*.*", "/s"}},
  };
  for (const Case& c : cases) {
    const auto run = RunProgram(Root(), c.setting + " timeout 60", kTapeProgram, c.args);
    EXPECT_EQ(run.exit_code, 1) << c.what << ": " << run.err;
    EXPECT_TRUE(OnlyNotes(run.out)) << c.what << ": " << run.out;
    EXPECT_NE(run.err, "") << c.what;
  }
  // The padding that may follow an archive in its tape file is no fault.
  const auto padded = RunProgram(Root(), IntoTheDrive("cat plain.tar; head -c 3000000 /dev/zero") + "TZ=UTC TAPE=drive",
                                 kTapeProgram, {"search", "*.*", "/s"});
  EXPECT_EQ(padded.exit_code, 0) << padded.err;
  EXPECT_EQ(Lines(padded.out),
            (std::vector<std::string>{"Volume title: Volume 1", "A.TXT                    7  07-04-23   3:07p"}));
}

// The words of the messages of a command line that is not understood.
const std::vector<const char*> kCommandLineErrors = {"usage", "switch", "pattern", "invalid volume number"};

TEST_F(TapeProgram, FailuresPrintNoListingAndExitWithOne) {
  MakeFile("A.TXT", 1);
  MakeTar("tape/vol1.tar", "One");
  MakeTar("tape/vol2.tar", "Two");
  WriteFile(Root() / "tape/vol3.tar", "this is not an archive\n");
  MakeTar("good/vol1.tar", "Good");
  WriteFile(Root() / "text.txt", "plain text, no archive\n");
  fs::create_directories(Root() / "empty");
  struct Case {
    std::string what;
    std::string tape;
    std::vector<std::string> args;
  };
  const std::vector<Case> cases = {
      {"no TAPE variable", "", {"search", "*.*", "/s"}},
      {"no such tape", "missing", {"search", "*.*", "/s"}},
      {"a file that is no archive", "text.txt", {"search", "*.*"}},
      {"a volume past the archives, a file that is none there", "tape", {"search", "*.*", "/v=3"}},
      {"volume past the last", "good", {"search", "*.*", "/v=2"}},
      {"volume 0", "good", {"search", "*.*", "/v=0"}},
      {"a tape without volumes", "empty", {"search", "*.*", "/s"}},
      {"no search command", "good", {"list", "*.*"}},
      {"no pattern", "good", {"search", "/s"}},
      {"unknown switch", "good", {"search", "*.*", "/x"}},
  };
  for (const Case& c : cases) {
    const auto run = Search(c.tape, c.args);
    EXPECT_EQ(run.exit_code, 1) << c.what;
    // A command line that is not understood reads no tape.
    const bool tape_read = std::none_of(kCommandLineErrors.begin(), kCommandLineErrors.end(),
                                        [&](const char* text) { return run.err.find(text) != std::string::npos; });
    EXPECT_TRUE(tape_read ? OnlyNotes(run.out) : run.out.empty()) << c.what << ": " << run.out;
    EXPECT_NE(run.err, "") << c.what;
  }
  EXPECT_EQ(Listing("tape", {"search", "*.*", "/v=2"}).front(), "Volume title: Two");
}

TEST(DriveHookPrograms, DoNothingAndSucceed) {
  const TempDirectory temp;
  for (const char* name : {"KELBOBL.COM", "KELBOUBL.COM"}) {
    const auto run = RunProgram(temp.path(), "", VAULTIX_BUILD_DIR "/dos/" + std::string(name), {});
    EXPECT_EQ(run.exit_code, 0) << name;
    EXPECT_EQ(run.out + run.err, "") << name;
  }
}

}  // namespace

// A logging pass searches the whole tape, then each volume: the volume searches take
// what the first one read from its memo while the volume files are as they were,
// read a file that changed again, and the last one removes the memo.
TEST_F(TapeProgram, VolumeSearchesTakeTheWholeTapeSearchFromItsMemo) {
  MakeFile("A/ONE.TXT", 10);
  MakeFile("A/Long name one.text", 11);
  MakeTar("tape/vol1.tar", "First");
  fs::remove_all(Root() / "src");
  MakeFile("B/TWO.TXT", 20);
  MakeTar("tape/vol2.tar", "Second");
  Shell("echo no archive > tape/vol3.txt");
  const fs::path memo = Memo();
  const auto volume = [&](int v) { return Listing("tape", {"search", "\\*.*", "/p", "/v=" + std::to_string(v)}); };
  const std::vector<std::string> first = volume(1);
  const std::vector<std::string> second = volume(2);
  ASSERT_FALSE(fs::exists(memo)) << "a volume search leaves no memo";

  const std::vector<std::string> whole = Listing("tape", {"search", "*.*", "/s", "/p"});
  ASSERT_TRUE(fs::exists(memo));
  EXPECT_EQ(volume(1), first) << "from the memo";
  // The same name and size, another file: read again.
  fs::remove_all(Root() / "src");
  MakeFile("C/ONE.TXT", 10, "2024-01-02 03:04");
  MakeFile("C/Long name one.text", 11);
  MakeTar("tape/vol1.tar", "First");
  const std::vector<std::string> changed = volume(1);
  EXPECT_NE(changed, first);
  EXPECT_NE(std::find(changed.begin(), changed.end(), "ONE.TXT                 10  01-02-24   3:04a"), changed.end());
  ASSERT_TRUE(fs::exists(memo));
  EXPECT_EQ(volume(2), second) << "from the memo";
  EXPECT_FALSE(fs::exists(memo)) << "the memo's last volume listed";
  EXPECT_EQ(whole.size(), first.size() + second.size() + 1) << "the titles, the files and the note of vol3.txt";
}
