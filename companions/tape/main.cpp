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

int ListTape(int argc, char** argv) {
  // Member names in UTF-8 (pax, zip) reach us as they are stored.
  if (std::setlocale(LC_CTYPE, "C.UTF-8") == nullptr) std::setlocale(LC_CTYPE, "");
  const tape::ParsedCommand command = tape::ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  if (!command.error.empty()) return Fail(command.error);

  std::string error;
  tape::Tape tape;
  if (!tape::OpenTape(std::getenv("TAPE"), tape, error)) return Fail(error);
  const tape::VolumeChoice choice{tape::SearchesAllVolumes(command.request),
                                  tape::SearchedVolume(command.request)};
  // The lines of each volume are spooled as soon as it has been read, so that a tape
  // that fails part of the way gives no listing at all while only one volume is held.
  std::FILE* spool = std::tmpfile();
  if (spool == nullptr) return Fail("cannot make a temporary file for the listing");
  bool spooled = true;
  const auto spool_volume = [&](const tape::Volume& volume) {
    spooled = spooled && tape::WriteSearchLines(volume, command.request, spool);
  };
  if (!tape::ReadVolumes(tape, choice, spool_volume, error)) return Fail(error);
  if (!spooled || std::fflush(spool) != 0) return Fail("cannot write the listing");
  std::rewind(spool);
  char block[16384];
  std::size_t got = 0;
  while ((got = std::fread(block, 1, sizeof block, spool)) > 0) {
    if (std::fwrite(block, 1, got, stdout) != got) return Fail("cannot write the listing");
  }
  return std::fflush(stdout) == 0 && !std::ferror(spool) ? 0 : Fail("cannot write the listing");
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
