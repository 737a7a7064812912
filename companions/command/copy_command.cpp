// COPY: one file or a wildcard set to a file, a directory or a wildcard name, and
// the concatenation "A+B C" in text mode.
#include <cstdio>
#include <string>

#include "companions/command/builtins.h"
#include "companions/command/copy_text.h"
#include "companions/command/dos_paths.h"
#include "companions/command/line_parser.h"
#include "companions/command/output.h"
#include "companions/command/rename_pattern.h"
#include "machine/dos/files.h"
#include "machine/dos/names.h"

namespace command {
namespace {

namespace dos = machine::dos;

struct CopyRequest {
  std::vector<std::string> sources;
  std::string destination;  // empty: the current directory
  bool text_switch = false;    // /A
  bool binary_switch = false;  // /B
};

bool IsIgnoredSwitch(const std::string& upper) { return upper == "/V" || upper == "/Y" || upper == "/-Y"; }

// Tokens joined by "+" (with or without blanks around it) form the source list;
// the token after it is the destination.
std::optional<CopyRequest> ParseCopy(CommandContext& context, std::string_view tail) {
  CopyRequest request;
  std::vector<std::string> groups;
  for (std::string& token : SplitArguments(TrimBlanks(tail))) {
    const std::string upper = dos::UpperAscii(token);
    if (upper == "/A" || upper == "/B") {
      (upper == "/A" ? request.text_switch : request.binary_switch) = true;
      continue;
    }
    if (IsIgnoredSwitch(upper)) continue;
    if (!groups.empty() && (groups.back().ends_with('+') || token.starts_with('+'))) {
      groups.back() += token;
    } else {
      groups.push_back(std::move(token));
    }
  }
  if (groups.empty()) {
    WriteLine(context.output, message::kParameterMissing);
    return std::nullopt;
  }
  if (groups.size() > 2) {
    WriteLine(context.output, message::kTooManyParameters);
    return std::nullopt;
  }
  for (std::string_view rest = groups[0]; !rest.empty();) {
    const std::size_t plus = rest.find('+');
    const std::string_view source = rest.substr(0, plus);
    if (!source.empty()) request.sources.emplace_back(source);
    rest = plus == std::string_view::npos ? std::string_view() : rest.substr(plus + 1);
  }
  if (request.sources.empty()) {
    WriteLine(context.output, message::kParameterMissing);
    return std::nullopt;
  }
  if (groups.size() == 2) request.destination = groups[1];
  return request;
}

bool NamesDirectory(std::string_view destination) {
  if (destination.empty()) return true;
  const char last = destination.back();
  return last == '\\' || last == '/' || last == ':' || IsDirectory(destination);
}

void ReportCopied(int output, int count) {
  char text[40];
  std::snprintf(text, sizeof text, "%9d file(s) copied", count);
  WriteLine(output, text);
}

// The files a source names: its matches when it has wildcards, the files of a
// directory, or the file itself; nothing when it does not exist.
std::vector<std::string> FilesOf(std::string_view source) {
  if (HasWildcard(source)) {
    auto matches = MatchingFiles(source);
    return matches.ok() ? std::move(matches.value) : std::vector<std::string>{};
  }
  if (IsDirectory(source)) {
    auto matches = MatchingFiles(JoinPath(source, "*.*"));
    return matches.ok() ? std::move(matches.value) : std::vector<std::string>{};
  }
  if (Exists(source)) return {std::string(source)};
  return {};
}

void Concatenate(CommandContext& context, const CopyRequest& request) {
  const bool text_mode = !request.binary_switch;
  std::string destination = request.destination.empty() ? request.sources.front() : request.destination;
  if (NamesDirectory(destination)) destination = JoinPath(destination, LastComponent(request.sources.front()));
  std::vector<uint8_t> data;
  bool any = false;
  for (const std::string& source : request.sources) {
    for (const std::string& file : FilesOf(source)) {
      if (any && SamePath(file, destination)) {
        WriteLine(context.output, message::kContentLost);
        continue;
      }
      const auto content = ReadWholeFile(file);
      if (!content.ok()) continue;
      WriteLine(context.output, dos::UpperAscii(file));
      AppendSource(data, content.value, text_mode);
      any = true;
    }
  }
  if (!any) {
    WriteLine(context.output, message::kFileNotFound);
    ReportCopied(context.output, 0);
    return;
  }
  FinishDestination(data, text_mode);
  const dos::Error error = WriteWholeFile(destination, data);
  if (error != dos::Error::None) {
    WriteLine(context.output, CreateFailureMessage(destination, error));
    ReportCopied(context.output, 0);
    return;
  }
  ReportCopied(context.output, 1);
}

// Copies one file, keeping its date and time; the message when it fails.
std::optional<std::string_view> CopyOneFile(const std::string& from, const std::string& to, bool text_mode) {
  const auto source = dos::Open(from, dos::OpenMode(dos::kRead, dos::kDenyNone));
  if (!source.ok()) return LookupMessage(source.error);
  const auto stamp = dos::FileDateTime(source.value);
  dos::Close(source.value);
  const auto content = ReadWholeFile(from);
  if (!content.ok()) return LookupMessage(content.error);
  std::vector<uint8_t> data;
  AppendSource(data, content.value, text_mode);
  FinishDestination(data, text_mode);
  const auto created = dos::Create(to);
  if (!created.ok()) return CreateFailureMessage(to, created.error);
  const auto written = dos::Write(created.value, data);
  if (stamp.ok() && !text_mode) dos::SetFileDateTime(created.value, stamp.value);
  const dos::Error closed = dos::Close(created.value);
  if (!written.ok() || written.value != data.size() || closed != dos::Error::None) {
    return message::kDiskFull;
  }
  return std::nullopt;
}

std::string TargetFor(const std::string& file, std::string_view destination) {
  if (NamesDirectory(destination)) return JoinPath(destination.empty() ? "." : destination, LastComponent(file));
  if (HasWildcard(LastComponent(destination))) {
    return DirectoryPrefix(destination) + ApplyNamePattern(LastComponent(destination), LastComponent(file));
  }
  return std::string(destination);
}

void CopyFiles(CommandContext& context, const CopyRequest& request) {
  const std::string& source = request.sources.front();
  const std::vector<std::string> files = FilesOf(source);
  if (files.empty()) {
    WriteLine(context.output, message::kFileNotFound);
    ReportCopied(context.output, 0);
    return;
  }
  const bool list_names = files.size() > 1 || HasWildcard(source) || IsDirectory(source);
  int copied = 0;
  for (const std::string& file : files) {
    const std::string target = TargetFor(file, request.destination);
    if (list_names) WriteLine(context.output, dos::UpperAscii(file));
    if (SamePath(file, target)) {
      WriteLine(context.output, message::kOntoItself);
      continue;
    }
    if (const auto failure = CopyOneFile(file, target, request.text_switch)) {
      WriteLine(context.output, *failure);
      break;
    }
    ++copied;
  }
  ReportCopied(context.output, copied);
}

}  // namespace

void RunCopy(CommandContext& context, std::string_view tail) {
  const auto request = ParseCopy(context, tail);
  if (!request) return;
  const bool several = request->sources.size() > 1;
  const bool set_into_one = HasWildcard(request->sources.front()) && !request->destination.empty() &&
                            !NamesDirectory(request->destination) && !HasWildcard(request->destination);
  if (several || set_into_one) {
    Concatenate(context, *request);
  } else {
    CopyFiles(context, *request);
  }
}

}  // namespace command
