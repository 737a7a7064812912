// The file picker's view of the disk: the entries a directory shows under a mask,
// moving between directories, and which typed names it takes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct PickerEntry {
  std::string name;  // 8.3 name as found; ".." for the parent
  bool directory = false;
};

// A mask split after its last "\" or ":": "DATA\*.DTA" gives "DATA\" and "*.DTA".
// A mask without a file part matches everything.
struct MaskParts {
  std::string directory;
  std::string pattern;
};
MaskParts SplitMask(std::string_view mask);

// "..", unless the directory is a drive's root, then its subdirectories, then the
// files the pattern matches, each group in name order.
std::vector<PickerEntry> ListEntries(const std::string& directory, const std::string& pattern);

// The directory shown after choosing a directory entry: a subdirectory is added to
// the directory as it stands, the parent is the absolute path ("C:\WORK\").
std::string EnterDirectory(const std::string& directory, const std::string& name);
// A path that ends in "\" or ":" as a directory to show; any other path gets a "\".
std::string AsDirectory(std::string_view path);
bool NamesDirectory(std::string_view path);

// A typed name made only of characters DOS allows in file names, with "\" between
// names and ":" only after a drive letter in position 2.
bool IsAcceptableTypedName(std::string_view typed);

}  // namespace platform
