// The standard input and output of one command, as DOS handles: the interpreter's
// own, or the files and devices its redirections name, held open while the command
// runs.
#pragma once

#include <optional>
#include <string_view>

#include "companions/command/line_parser.h"
#include "machine/dos/files.h"

namespace command {

class Streams {
 public:
  Streams(machine::dos::Handle input, machine::dos::Handle output) : input_(input), output_(output) {}
  Streams(const Streams&) = delete;
  Streams& operator=(const Streams&) = delete;
  ~Streams();

  // Opens the redirection targets: "< file" must exist; "> file" is created or
  // truncated, ">> file" appended to (over a final Ctrl-Z), NUL discards. On
  // failure nothing stays open and the DOS message is returned.
  std::optional<std::string_view> Open(const Redirections& redirections);

  machine::dos::Handle input() const { return input_; }
  machine::dos::Handle output() const { return output_; }

 private:
  std::optional<std::string_view> OpenInput(std::string_view target);
  std::optional<std::string_view> OpenOutput(std::string_view target, bool append);
  void CloseInput();

  machine::dos::Handle input_;
  machine::dos::Handle output_;
  bool owns_input_ = false;
  bool owns_output_ = false;
};

}  // namespace command
