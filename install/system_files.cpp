// The CONFIG.SYS and AUTOEXEC.BAT offers and rewrites.
#include "install/system_files.h"

#include "install/config_block.h"
#include "install/config_values.h"
#include "install/driver.h"
#include "install/prompts.h"
#include "install/screen.h"
#include "install/startup_file.h"
#include "install/text.h"
#include "machine/console/session.h"
#include "machine/dos/environment.h"
#include "machine/dos/files.h"

namespace install {
namespace dos = machine::dos;
namespace {

constexpr char kBootDrive = 'C';

uint8_t ScreenColour() { return ColourOf(Colour::kScreen); }

void Offer(LineList screen, std::string_view question, void (*update)()) {
  const int lines = ListCount(screen);
  const uint8_t box = ColourOf(Colour::kTextBox);
  if (lines > 0) {
    DrawBox(box, 9, 7, 64, lines + 2, true, true);
    for (int i = 1; i <= lines; ++i) WriteAt(ExpandMacros(LineText(screen, i)), box, 11, 7 + i);
  }
  if (AskYesNo(question, 'Y', lines > 0 ? lines + 11 : 6, ScreenColour())) update();
  if (lines > 0) ClearBox(ScreenColour(), 5, 7, 70, lines + 2);
}

SettingRule RuleFor(std::string_view keyword, TextField field) {
  const std::string text = FieldText(field);
  return {keyword, RemoveSpaces(text), DecimalValue(text) > 1, false};
}

std::string SettingLine(const SettingRule& rule) { return std::string(rule.keyword) + rule.value; }

void WriteAppendedLines(dos::TextFile& out, LineList list, bool trim) {
  for (int i = 1; i <= ListCount(list); ++i) {
    const std::string line = ExpandMacros(LineText(list, i));
    WriteLineOrStop(out, trim ? TrimRight(line) : line);
  }
}

void ReadLineOrStop(dos::TextFile& in, std::string& line) {
  const dos::Error error = in.ReadLine(line, kWholeLine);
  if (error != dos::Error::None) machine::RuntimeError(dos::Number(error));
}

std::string Target() { return UpperCase(RemoveSpaces(Run().target_path)); }

}  // namespace

char ConfigDrive() {
  const std::string& shell = Run().command_shell;
  if (shell.empty()) return kBootDrive;
  const std::string own = dos::DefaultComspec();
  if (!own.empty() && UpperCase(own) == UpperCase(shell)) return kBootDrive;
  return UpperCase(shell[0]);
}

std::string ApplySettingRule(const std::string& line, SettingRule& rule) {
  if (!rule.counts) return line;
  const std::string upper = UpperCase(RemoveSpaces(line));
  if (upper.rfind(rule.keyword, 0) != 0) return line;
  rule.seen = true;
  const int32_t present = DecimalValue(upper.substr(rule.keyword.size(), 3));
  return present < DecimalValue(rule.value) ? SettingLine(rule) : line;
}

std::string ApplyPathRule(const std::string& line, PathRule& rule) {
  if (UpperCase(RemoveSpaces(line)).rfind("PATH", 0) != 0) return line;
  rule.seen = true;
  if (UpperCase(line).find(rule.target) != std::string::npos) return line;
  std::string extended = TrimRight(line);
  if (extended.empty() || extended.back() != ';') extended += ';';
  extended += rule.target;
  if (extended.size() > kMaxText) {
    rule.too_long = true;
    return line;
  }
  return extended;
}

void UpdateConfigSys() {
  const char drive = ConfigDrive();
  const std::string root = std::string(1, drive) + ":\\";
  SettingRule files = RuleFor("FILES=", kFilesValue);
  SettingRule buffers = RuleFor("BUFFERS=", kBuffersValue);
  const auto fresh = [&](dos::TextFile& out) {
    if (files.counts) WriteLineOrStop(out, SettingLine(files));
    if (buffers.counts) WriteLineOrStop(out, SettingLine(buffers));
    WriteAppendedLines(out, kConfigLines, false);
  };
  const auto rewrite = [&](dos::TextFile& in, dos::TextFile& out) {
    std::string line;
    while (!in.Eof()) {
      ReadLineOrStop(in, line);
      WriteLineOrStop(out, ApplySettingRule(ApplySettingRule(line, files), buffers));
    }
    if (files.counts && !files.seen) WriteLineOrStop(out, SettingLine(files));
    if (buffers.counts && !buffers.seen) WriteLineOrStop(out, SettingLine(buffers));
    WriteAppendedLines(out, kConfigLines, false);
  };
  RewriteStartupFile({root + "CONFIG.SYS", root + "CONFIG.OLD", "CONFIG.SYS"}, fresh, rewrite);
}

void UpdateAutoexecBat() {
  const std::string root = std::string(1, kBootDrive) + ":\\";
  const bool add_to_path = FlagSet(kAddTargetToPath);
  const bool rem_out = FlagSet(kRemOutAutoexec);
  PathRule path{Target()};
  const auto fresh = [&](dos::TextFile& out) {
    if (add_to_path) WriteLineOrStop(out, "Path=" + path.target);
    WriteAppendedLines(out, kAutoexecLines, true);
  };
  const auto rewrite = [&](dos::TextFile& in, dos::TextFile& out) {
    std::string line;
    while (!in.Eof()) {
      ReadLineOrStop(in, line);
      if (rem_out) line = "REM " + line;
      else if (add_to_path) line = ApplyPathRule(line, path);
      WriteLineOrStop(out, line);
    }
    if (add_to_path && !path.seen) WriteLineOrStop(out, "Path=" + path.target);
    WriteAppendedLines(out, kAutoexecLines, true);
  };
  RewriteStartupFile({root + "AUTOEXEC.BAT", root + "AUTOEXEC.OLD", "AUTOEXEC.BAT"}, fresh, rewrite);
  if (path.too_long) ShowError("Error - PATH line too long, add " + path.target + " to it yourself", "TARGET");
}

void OfferConfigUpdate() { Offer(kConfigNote, "Update your CONFIG.SYS?", UpdateConfigSys); }
void OfferAutoexecUpdate() { Offer(kAutoexecNote, "Update your AUTOEXEC.BAT?", UpdateAutoexecBat); }

}  // namespace install
