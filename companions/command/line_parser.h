// The text of a command line as the interpreter takes it apart, before anything
// touches a file: batch parameters and variables, redirections, the command word
// and its arguments.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace command {

// The longest line the interpreter takes; the rest of a longer line is dropped.
constexpr std::size_t kMaxLineLength = 255;

// Replaces %0..%9 by the batch arguments (missing ones by nothing), %% by %, and
// %NAME% by the variable's value (nothing when unset). A lone % is dropped.
using VariableLookup = std::function<std::optional<std::string>(std::string_view)>;
std::string ExpandBatchLine(std::string_view line, const std::vector<std::string>& arguments,
                            const VariableLookup& lookup);

// A line without its redirections. Targets are empty when not given.
struct Redirections {
  std::string command;
  std::string input;
  std::string output;
  bool append = false;
};

// Takes "> file", ">> file" and "< file" out of a line; the last of each kind wins.
// Quoted text is left alone. No value for a syntax error: a redirection without a
// target, a pipe, or an unbalanced double quote.
std::optional<Redirections> SplitRedirections(std::string_view line);

// The command word and the rest of the line. An internal command's name ends at the
// first character that is not part of it when that is a delimiter DOS accepts there
// ("ECHO.", "CD\", "CD.."): name is then the upper-case internal name and tail what
// follows it, delimiter included. Any other word ends at a blank.
struct CommandWord {
  std::string name;
  std::string tail;
  bool internal = false;
};
CommandWord SplitCommandWord(std::string_view text, const std::vector<std::string_view>& internal_names);

// Splits arguments at the given separators; double quotes group a run of text
// (separators included) and are removed.
constexpr std::string_view kBlanks = " \t";
constexpr std::string_view kBatchSeparators = " \t,;=";
std::vector<std::string> SplitArguments(std::string_view text, std::string_view separators = kBlanks);

std::string_view TrimBlanks(std::string_view text);

}  // namespace command
