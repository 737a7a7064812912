// The parameters of an internal command as DOS takes them apart and checks them
// before the command touches anything.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "machine/dos/files.h"

namespace command {

// Blanks, tabs, "," ";" and "=" separate the words; a double quote is an ordinary
// character, so a name with a blank in it is two words, as DOS has no way to write
// one.
std::vector<std::string> SplitParameters(std::string_view tail);

// A switch: "/" and one character ("/P"), or "/-" and one ("/-Y"). Longer words
// that start with "/" are paths, since "/" also separates names.
bool IsSwitch(std::string_view word);

struct Parameters {
  std::vector<std::string> words;
  std::vector<std::string> switches;  // upper case, in the order given
};

// The DOS message for parameters a command does not take: a switch it does not
// know, fewer words than `fewest` or more than `most`.
struct ParameterRule {
  std::initializer_list<std::string_view> switches;
  std::size_t fewest = 0;
  std::size_t most = 0;
};
std::optional<std::string> ParameterError(const Parameters& parameters, const ParameterRule& rule);

// Splits the tail into words and switches.
Parameters ReadParameters(std::string_view tail);

// Both: the parameters, or no value once the message is written to `output`.
std::optional<Parameters> TakeParameters(machine::dos::Handle output, std::string_view tail, const ParameterRule& rule);

}  // namespace command
