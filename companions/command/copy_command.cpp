// COPY: one file or a wildcard set to a file, a directory or a wildcard name, and
// the concatenation "A+B C" in text mode.
#include <cstdio>
#include <string>

#include "companions/command/builtins.h"
#include "companions/command/copy_text.h"
#include "companions/command/dos_paths.h"
#include "companions/command/output.h"
#include "companions/command/parameters.h"
#include "companions/command/rename_pattern.h"
#include "machine/dos/devices.h"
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

// Tokens joined by "+" (with or without blanks around it) form the source list;
// the token after it is the destination.
std::optional<CopyRequest> ParseCopy(CommandContext& context, std::string_view tail) {
  const auto parameters =
      TakeParameters(context.output, tail, {.switches = {"/A", "/B", "/V", "/Y", "/-Y"}, .fewest = 1, .most = 255});
  if (!parameters) return std::nullopt;
  CopyRequest request;
  for (const std::string& given : parameters->switches) {
    if (given == "/A") request.text_switch = true;
    if (given == "/B") request.binary_switch = true;
  }
  std::vector<std::string> groups;
  for (const std::string& token : parameters->words) {
    if (!groups.empty() && (groups.back().ends_with('+') || token.starts_with('+'))) {
      groups.back() += token;
    } else {
      groups.push_back(token);
    }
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

// A file copied over is written beside it first, under this name, and takes the
// file's name only once whole: a copy that fails leaves the old file as it was.
constexpr std::string_view kWorkName = "COPY$$$$.$$$";

bool WritesOverAFile(const std::string& destination) {
  return dos::DeviceNamed(LastComponent(destination)) == dos::Device::kNone && Exists(destination) &&
         !IsDirectory(destination);
}

// Where a copy to the destination writes: the destination itself, or the work file
// beside the file it replaces.
std::string WrittenFor(const std::string& destination) {
  return WritesOverAFile(destination) ? DirectoryPrefix(destination) + std::string(kWorkName) : destination;
}

// The written file, whole and closed, takes the destination's name; the message when
// it cannot, which leaves the written file removed.
std::optional<std::string> PutInPlace(const std::string& written, const std::string& destination) {
  if (written == destination) return std::nullopt;
  const dos::Error replaced = dos::ReplaceFile(written, destination);
  if (replaced == dos::Error::None) return std::nullopt;
  dos::IgnoreError(dos::Delete(written));
  return std::string(CreateFailureMessage(destination, replaced));
}

// What a copy prints when a source gives out partway.
std::string ReadFailureMessage(const std::string& file) {
  const auto absolute = dos::AbsolutePath(file);
  const char drive = absolute.ok() && !absolute.value.empty() ? absolute.value[0] : dos::CurrentDrive();
  return "Data error reading drive " + std::string(1, drive);
}

std::string FailureMessage(CopyResult result, const std::string& source) {
  return result == CopyResult::kReadFailed ? ReadFailureMessage(source) : std::string(message::kDiskFull);
}

// The destination of a concatenation while the sources go into it: a file made
// for it, or the first source itself, which keeps its own part and takes the
// others after it.
struct Joined {
  dos::Handle handle = -1;
  bool appending = false;
  std::string written;           // not appending: the file made
  uint32_t own_part = 0;         // appending: where the other sources go
  bool own_end_of_file = false;  // appending in text mode: a Ctrl-Z stood there
};

std::optional<std::string> OpenForAppending(const std::string& destination, bool text_mode, std::span<uint8_t> block,
                                            Joined& joined) {
  const auto opened = dos::Open(destination, dos::OpenMode(dos::kReadWrite, dos::kDenyNone));
  if (!opened.ok()) return std::string(CreateFailureMessage(destination, opened.error));
  joined = {opened.value, true, {}, 0, false};
  const auto size = dos::FileSize(opened.value);
  const auto own = text_mode ? TextLength(opened.value, block) : size;
  if (!size.ok() || !own.ok() || !dos::Seek(opened.value, own.value, dos::Origin::kStart).ok()) {
    dos::IgnoreError(dos::Close(opened.value));
    return ReadFailureMessage(destination);
  }
  joined.own_part = own.value;
  joined.own_end_of_file = own.value < size.value;
  return std::nullopt;
}

// A concatenation that could not be written whole leaves no cut-off file: a file
// made for it is removed, the first source gets back its own part.
void UndoJoin(const Joined& joined) {
  if (!joined.appending) {
    dos::IgnoreError(dos::Close(joined.handle));
    dos::IgnoreError(dos::Delete(joined.written));
    return;
  }
  if (dos::Seek(joined.handle, joined.own_part, dos::Origin::kStart).ok()) {
    if (joined.own_end_of_file) static_cast<void>(FinishDestination(joined.handle, true));
    static_cast<void>(dos::Write(joined.handle, {}));
  }
  dos::IgnoreError(dos::Close(joined.handle));
}

// Ends the destination with its Ctrl-Z; an appended file is cut there, after the
// last source, so nothing of its old tail stays.
bool FinishJoin(const Joined& joined, bool text_mode) {
  if (FinishDestination(joined.handle, text_mode) != CopyResult::kDone) return false;
  if (joined.appending && !dos::Write(joined.handle, {}).ok()) return false;
  return true;
}

void Concatenate(CommandContext& context, const CopyRequest& request) {
  const bool text_mode = !request.binary_switch;
  std::string destination = request.destination.empty() ? request.sources.front() : request.destination;
  if (NamesDirectory(destination)) destination = JoinPath(destination, LastComponent(request.sources.front()));
  std::vector<uint8_t> block(kCopyBlockSize);
  Joined joined;
  bool any = false;
  const auto fail = [&](const std::string& text, bool undo) {
    if (undo) UndoJoin(joined);
    WriteLine(context.output, text);
    ReportCopied(context.output, 0);
  };
  for (const std::string& source : request.sources) {
    for (const std::string& file : FilesOf(source)) {
      const bool is_destination = SamePath(file, destination);
      if (any && is_destination) {
        WriteLine(context.output, message::kContentLost);
        continue;
      }
      if (!any && is_destination) {
        WriteLine(context.output, dos::UpperAscii(file));
        if (auto failure = OpenForAppending(destination, text_mode, block, joined)) return fail(*failure, false);
        any = true;
        continue;
      }
      const auto opened = dos::Open(file, dos::OpenMode(dos::kRead, dos::kDenyNone));
      // A source that went away is passed over; one that is there but cannot be
      // read would leave the join short, so nothing is joined.
      if (!opened.ok() && opened.error == dos::Error::FileNotFound) continue;
      WriteLine(context.output, dos::UpperAscii(file));
      if (!opened.ok()) return fail(std::string(LookupMessage(opened.error)), any);
      if (!any) {
        const std::string written = WrittenFor(destination);
        const auto created = dos::Create(written);
        if (!created.ok()) {
          dos::IgnoreError(dos::Close(opened.value));
          return fail(std::string(CreateFailureMessage(destination, created.error)), false);
        }
        joined = {created.value, false, written, 0, false};
        any = true;
      }
      const CopyResult result = CopyBlocks(opened.value, joined.handle, text_mode, block);
      dos::IgnoreError(dos::Close(opened.value));
      if (result != CopyResult::kDone) return fail(FailureMessage(result, file), true);
    }
  }
  if (!any) return fail(std::string(message::kFileNotFound), false);
  if (!FinishJoin(joined, text_mode)) return fail(std::string(message::kDiskFull), true);
  if (dos::Close(joined.handle) != dos::Error::None) {
    if (!joined.appending) dos::IgnoreError(dos::Delete(joined.written));
    return fail(std::string(message::kDiskFull), false);
  }
  if (!joined.appending) {
    if (const auto failure = PutInPlace(joined.written, destination)) return fail(*failure, false);
  }
  ReportCopied(context.output, 1);
}

// Copies one file, keeping its date and time in a binary copy; the message when it
// fails, which leaves the destination as it was.
std::optional<std::string> CopyOneFile(const std::string& from, const std::string& to, bool text_mode,
                                       std::span<uint8_t> block) {
  const auto source = dos::Open(from, dos::OpenMode(dos::kRead, dos::kDenyNone));
  if (!source.ok()) return std::string(LookupMessage(source.error));
  const auto stamp = dos::FileDateTime(source.value);
  const std::string written = WrittenFor(to);
  const auto created = dos::Create(written);
  if (!created.ok()) {
    dos::IgnoreError(dos::Close(source.value));
    return std::string(CreateFailureMessage(to, created.error));
  }
  CopyResult result = CopyBlocks(source.value, created.value, text_mode, block);
  dos::IgnoreError(dos::Close(source.value));
  if (result == CopyResult::kDone) result = FinishDestination(created.value, text_mode);
  if (result == CopyResult::kDone && stamp.ok() && !text_mode) dos::IgnoreError(dos::SetFileDateTime(created.value, stamp.value));
  const dos::Error closed = dos::Close(created.value);
  if (result == CopyResult::kDone && closed != dos::Error::None) result = CopyResult::kWriteFailed;
  if (result == CopyResult::kDone) return PutInPlace(written, to);
  dos::IgnoreError(dos::Delete(written));
  return FailureMessage(result, from);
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
  std::vector<uint8_t> block(kCopyBlockSize);
  int copied = 0;
  for (const std::string& file : files) {
    const std::string target = TargetFor(file, request.destination);
    if (list_names) WriteLine(context.output, dos::UpperAscii(file));
    if (SamePath(file, target)) {
      WriteLine(context.output, message::kOntoItself);
      continue;
    }
    if (const auto failure = CopyOneFile(file, target, request.text_switch, block)) {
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
