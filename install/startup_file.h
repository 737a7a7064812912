// Rewriting a DOS start-up file: the old file becomes the backup and a new one is
// written from it line by line; a machine without the file gets a new one.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "machine/dos/text_file.h"

namespace install {

struct StartupFile {
  std::string path;    // "C:\CONFIG.SYS"
  std::string backup;  // "C:\CONFIG.OLD"
  std::string name;    // "CONFIG.SYS", for the error boxes
};

// Lines are read whole: the rules look only at their start, and a line copied
// unchanged must not lose its end.
constexpr std::size_t kWholeLine = 65535;

using FreshWriter = std::function<void(machine::dos::TextFile& out)>;
using LineRewriter = std::function<void(machine::dos::TextFile& in, machine::dos::TextFile& out)>;

// Writes a new file with `fresh` when there is none, else moves the file to its
// backup and writes it again through `rewrite`. A file that cannot be made shows an
// error box on the main screen; a failed read or write stops the program.
void RewriteStartupFile(const StartupFile& file, const FreshWriter& fresh, const LineRewriter& rewrite);

// Writes one line; a failure stops the program.
void WriteLineOrStop(machine::dos::TextFile& out, std::string_view line);

}  // namespace install
