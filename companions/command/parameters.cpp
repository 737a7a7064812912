#include "companions/command/parameters.h"

#include "companions/command/line_parser.h"
#include "companions/command/output.h"
#include "machine/dos/names.h"

namespace command {

std::vector<std::string> SplitParameters(std::string_view tail) {
  std::vector<std::string> words;
  std::size_t start = 0;
  while (start < tail.size()) {
    start = tail.find_first_not_of(kBatchSeparators, start);
    if (start == std::string_view::npos) break;
    std::size_t end = tail.find_first_of(kBatchSeparators, start);
    if (end == std::string_view::npos) end = tail.size();
    words.emplace_back(tail.substr(start, end - start));
    start = end;
  }
  return words;
}

bool IsSwitch(std::string_view word) {
  if (word.size() == 2) return word[0] == '/';
  return word.size() == 3 && word[0] == '/' && word[1] == '-';
}

Parameters ReadParameters(std::string_view tail) {
  Parameters parameters;
  for (std::string& word : SplitParameters(tail)) {
    if (IsSwitch(word)) {
      parameters.switches.push_back(machine::dos::UpperAscii(word));
    } else {
      parameters.words.push_back(std::move(word));
    }
  }
  return parameters;
}

std::optional<std::string> ParameterError(const Parameters& parameters, const ParameterRule& rule) {
  for (const std::string& given : parameters.switches) {
    bool known = false;
    for (const std::string_view name : rule.switches) known = known || given == name;
    if (!known) return std::string(message::kInvalidSwitch) + given;
  }
  if (parameters.words.size() < rule.fewest) return std::string(message::kParameterMissing);
  if (parameters.words.size() > rule.most) return std::string(message::kTooManyParameters);
  return std::nullopt;
}

std::optional<Parameters> TakeParameters(machine::dos::Handle output, std::string_view tail, const ParameterRule& rule) {
  Parameters parameters = ReadParameters(tail);
  if (const auto failure = ParameterError(parameters, rule)) {
    WriteLine(output, *failure);
    return std::nullopt;
  }
  return parameters;
}

}  // namespace command
