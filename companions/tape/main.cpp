// TAPE.EXE search PATTERN [/s] [/v=N] [/p] [/l=FILE]: lists the files of the tape
// named by the TAPE variable, volume by volume, as lines ended by CR LF.
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <unistd.h>

#include "companions/tape/archive_listing.h"
#include "companions/tape/command_line.h"
#include "companions/tape/listing_lines.h"
#include "companions/tape/member_handover.h"
#include "companions/tape/search.h"
#include "companions/tape/tape.h"
#include "companions/terminal_text/printable_text.h"

namespace {

// Messages carry text from outside: paths, member names, the library's own texts
// and words of the command line.
int Fail(const std::string& message) {
  std::fprintf(stderr, "TAPE: %s\n", companions::PrintableHostText(message).c_str());
  return 1;
}

bool WriteLine(std::FILE* output, const std::string& line) {
  return std::fputs(line.c_str(), output) >= 0 && std::fputs("\r\n", output) >= 0;
}

bool CopyOut(std::FILE* spool) {
  if (std::fflush(spool) != 0) return false;
  std::rewind(spool);
  char block[16384];
  std::size_t got = 0;
  while ((got = std::fread(block, 1, sizeof block, spool)) > 0) {
    if (std::fwrite(block, 1, got, stdout) != got) return false;
  }
  return std::fflush(stdout) == 0 && !std::ferror(spool);
}

// The listing goes to a spool as each volume is read, the notes beside it, so that
// a tape that fails part of the way gives no listing lines while only one volume is
// held. Its notes are printed even then, and the failure as the last of them, for a
// reader that sees only the output: the message on standard error reaches the
// screen, where the batch that ran the program clears it.
int ListTape(int argc, char** argv) {
  // Member names in UTF-8 (pax, zip) reach us as they are stored.
  if (std::setlocale(LC_CTYPE, "C.UTF-8") == nullptr) std::setlocale(LC_CTYPE, "");
  const tape::ParsedCommand command = tape::ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  if (!command.error.empty()) return Fail(command.error);

  std::string error;
  std::vector<std::string> notes;
  tape::Tape tape;
  bool read = tape::OpenTape(std::getenv("TAPE"), tape, error);
  std::FILE* spool = std::tmpfile();
  if (spool == nullptr) return Fail("cannot make a temporary file for the listing");
  bool spooled = true;
  // The members are the catalog program's to check: a file that cannot be written
  // hands fewer volumes over, and the listing stays whole.
  std::string handover_problem;
  tape::StartMemberHandover(handover_problem);
  uint32_t volumes_listed = 0;
  const tape::TapeVisitor visitor{
      [&](const tape::Volume& volume) {
        spooled = spooled && tape::WriteSearchLines(volume, command.request, spool);
        ++volumes_listed;
        tape::EndHandedOverVolume(tape::SearchesAllVolumes(command.request) ? volumes_listed
                                                                            : tape::SearchedVolume(command.request),
                                  volume.title);
      },
      [&](const std::string& note) {
        notes.push_back(tape::NoteLine(note));
        spooled = spooled && WriteLine(spool, notes.back());
      }};
  const tape::VolumeChoice choice{tape::SearchesAllVolumes(command.request),
                                  tape::SearchedVolume(command.request),
                                  // A search whose listing is kept (in a batch) is one of a
                                  // logging pass, whose searches read one tape in turn.
                                  !isatty(STDOUT_FILENO)};
  read = read && tape::ReadVolumes(tape, choice, visitor, error);
  if (!read) {
    std::string unused;
    tape::FinishMemberHandover(unused);
    if (!isatty(STDOUT_FILENO)) notes.push_back(tape::NoteLine(error));
    for (const std::string& note : notes) WriteLine(stdout, note);
    return Fail(error);
  }
  if (!spooled || !CopyOut(spool)) return Fail("cannot write the listing");
  tape::FinishMemberHandover(handover_problem);
  return 0;
}

}  // namespace

// The program leaves without the libraries' clean-up at exit: it would page their
// code in only to free memory that the system takes back anyway.
int main(int argc, char** argv) {
  const int code = ListTape(argc, argv);
  std::fflush(stdout);
  std::fflush(stderr);
  _exit(code);
}
