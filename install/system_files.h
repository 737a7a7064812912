// The offers to update CONFIG.SYS and AUTOEXEC.BAT, and the rewrites. An existing
// file is never edited in place: it becomes the backup (.OLD) and a new file is
// written from it.
#pragma once

#include <string>
#include <string_view>

namespace install {

// The explanatory screen, the question and, on Yes, the rewrite.
void OfferConfigUpdate();
void OfferAutoexecUpdate();

// The rewrites alone.
void UpdateConfigSys();
void UpdateAutoexecBat();

// Where the two files are: CONFIG.SYS on the drive the command interpreter was
// loaded from (C: for the one installed with the programs, which no boot disk holds),
// AUTOEXEC.BAT always on C:.
char ConfigDrive();

// The line rules, on texts.
struct SettingRule {
  std::string_view keyword;  // "FILES=" or "BUFFERS="
  std::string value;         // the block's field, spaces removed
  bool counts = false;       // its value is above 1
  bool seen = false;
};
// The line unchanged or replaced by the rule's line; marks the setting as seen.
std::string ApplySettingRule(const std::string& line, SettingRule& rule);
// A line starting with PATH gets the target added unless it holds it already; a
// line that would grow past 255 characters stays as it was. Other lines stay.
struct PathRule {
  std::string target;  // upper case, spaces removed
  bool seen = false;
  bool too_long = false;  // the addition would make the line longer than 255
};
std::string ApplyPathRule(const std::string& line, PathRule& rule);

}  // namespace install
