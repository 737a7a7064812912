#include "companions/command/line_parser.h"

#include "machine/dos/names.h"

namespace command {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Characters that may end an internal command's name inside a word.
bool IsNameDelimiter(char c) {
  constexpr std::string_view kDelimiters = ".\\/+=,;[]";
  return kDelimiters.find(c) != std::string_view::npos;
}

bool EndsTarget(char c) { return IsBlank(c) || c == '<' || c == '>' || c == '|'; }

// Reads a redirection target starting at pos (blanks first skipped); empty when none.
// A quoted target may hold blanks; its quotes are removed.
std::optional<std::string> ReadTarget(std::string_view line, std::size_t& pos) {
  while (pos < line.size() && IsBlank(line[pos])) ++pos;
  std::string target;
  while (pos < line.size() && !EndsTarget(line[pos])) {
    if (line[pos] == '"') {
      const std::size_t close = line.find('"', pos + 1);
      if (close == std::string_view::npos) return std::nullopt;
      target.append(line.substr(pos + 1, close - pos - 1));
      pos = close + 1;
    } else {
      target.push_back(line[pos++]);
    }
  }
  if (target.empty()) return std::nullopt;
  return target;
}

}  // namespace

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

std::string ExpandBatchLine(std::string_view line, const std::vector<std::string>& arguments,
                            const VariableLookup& lookup) {
  std::string out;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] != '%') {
      out.push_back(line[i]);
      continue;
    }
    if (i + 1 >= line.size()) break;  // a lone % at the end
    const char next = line[i + 1];
    if (next == '%') {
      out.push_back('%');
      ++i;
    } else if (IsDigit(next)) {
      const auto index = static_cast<std::size_t>(next - '0');
      if (index < arguments.size()) out += arguments[index];
      ++i;
    } else {
      const std::size_t close = line.find('%', i + 1);
      if (close == std::string_view::npos) continue;  // drop the lone %
      const std::string name = machine::dos::UpperAscii(line.substr(i + 1, close - i - 1));
      if (const auto value = lookup(name)) out += *value;
      i = close;
    }
  }
  return out;
}

std::optional<Redirections> SplitRedirections(std::string_view line) {
  Redirections result;
  bool quoted = false;
  std::size_t pos = 0;
  while (pos < line.size()) {
    const char c = line[pos];
    if (c == '"') quoted = !quoted;
    if (quoted || (c != '>' && c != '<' && c != '|')) {
      result.command.push_back(c);
      ++pos;
      continue;
    }
    if (c == '|') return std::nullopt;
    const bool append = c == '>' && pos + 1 < line.size() && line[pos + 1] == '>';
    pos += append ? 2 : 1;
    auto target = ReadTarget(line, pos);
    if (!target) return std::nullopt;
    if (c == '<') {
      result.input = std::move(*target);
    } else {
      result.output = std::move(*target);
      result.append = append;
    }
  }
  if (quoted) return std::nullopt;
  return result;
}

CommandWord SplitCommandWord(std::string_view text, const std::vector<std::string_view>& internal_names) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  std::size_t end = 0;
  while (end < text.size() && !IsBlank(text[end])) ++end;
  const std::string word = machine::dos::UpperAscii(text.substr(0, end));
  for (const std::string_view name : internal_names) {
    if (word.size() < name.size() || std::string_view(word).substr(0, name.size()) != name) continue;
    if (word.size() > name.size() && !IsNameDelimiter(word[name.size()])) continue;
    return {std::string(name), std::string(text.substr(name.size())), true};
  }
  return {std::string(text.substr(0, end)), std::string(text.substr(end)), false};
}

std::vector<std::string> SplitArguments(std::string_view text, std::string_view separators) {
  std::vector<std::string> arguments;
  std::string current;
  bool in_argument = false;
  bool quoted = false;
  for (const char c : text) {
    if (c == '"') {
      quoted = !quoted;
      in_argument = true;
    } else if (!quoted && separators.find(c) != std::string_view::npos) {
      if (in_argument) arguments.push_back(std::move(current));
      current.clear();
      in_argument = false;
    } else {
      current.push_back(c);
      in_argument = true;
    }
  }
  if (in_argument) arguments.push_back(std::move(current));
  return arguments;
}

}  // namespace command
