// PickFile: a framed pop-up listing a directory under a mask, with a highlight bar
// over the entries and a line for typing a name.
#include <algorithm>
#include <string>
#include <vector>

#include "machine/console/clock.h"
#include "machine/console/video.h"
#include "platform/cells.h"
#include "platform/frame.h"
#include "platform/input.h"
#include "platform/look.h"
#include "platform/menu.h"
#include "platform/picker_files.h"
#include "platform/screen.h"

namespace platform {

namespace {

// The pop-up: a double frame from column 9, row 5 to column 72, row 20; the
// directory and the typed name above a dividing line, entries in four columns below.
constexpr int kLeft = 9, kTop = 5, kRight = 72, kBottom = 20;
constexpr int kNameRow = kTop + 2, kDividerRow = kTop + 3, kListTop = kTop + 4;
constexpr int kListRows = kBottom - kListTop, kListColumns = 4;
constexpr int kCellWidth = 15, kPage = kListRows * kListColumns;
constexpr int kFieldLeft = kLeft + 9, kFieldWidth = kRight - 1 - kFieldLeft;
constexpr std::size_t kLongestName = 66;  // a DOS path of 64 characters and a drive
constexpr std::string_view kHint = " Enter=Choose  Esc=Cancel ";

struct Picker {
  std::string directory;
  std::string pattern;
  std::vector<PickerEntry> entries;
  int current = -1;  // -1: no entry under the bar
  int top = 0;       // first entry shown
  std::string typed;
};

void Show(Picker& picker, const std::string& directory) {
  picker.directory = directory;
  picker.entries = ListEntries(directory, picker.pattern);
  const auto first_file = std::find_if(picker.entries.begin(), picker.entries.end(),
                                       [](const PickerEntry& e) { return !e.directory; });
  picker.current = first_file == picker.entries.end() ? -1 : static_cast<int>(first_file - picker.entries.begin());
  picker.top = 0;
  picker.typed.clear();
}

std::string Tail(const std::string& text, int width) {
  const auto keep = static_cast<std::size_t>(width);
  return text.size() <= keep ? text : text.substr(text.size() - keep);
}

void DrawFrameAndTitles(const Picker& picker) {
  const Look& look = ToolkitLook();
  for (int y = kTop; y <= kBottom; ++y) FillRun(kLeft, y, kRight - kLeft + 1, look.item, ' ');
  const FrameChars frame = FrameFor(2);
  DrawFrame(kLeft, kTop, kRight, kBottom, look.frame, frame);
  DrawDivider(kLeft, kRight, kDividerRow, look.frame, frame);
  const int hint_left = kLeft + (kRight - kLeft + 1 - static_cast<int>(kHint.size())) / 2;
  WriteRun(hint_left, kBottom, look.frame, kHint);
  WriteRun(kLeft + 2, kTop + 1, look.title, "Directory: ");
  WriteRun(kLeft + 13, kTop + 1, look.title, Tail(picker.directory + picker.pattern, kRight - kLeft - 14));
  WriteRun(kLeft + 2, kNameRow, look.title, "Name: ");
  DrawShadow(kLeft, kTop, kRight, kBottom, look.shadow);
}

void DrawField(const Picker& picker) {
  const std::string shown = Tail(picker.typed, kFieldWidth - 1);
  FillRun(kFieldLeft, kNameRow, kFieldWidth, ToolkitLook().field, ' ');
  WriteRun(kFieldLeft, kNameRow, ToolkitLook().field, shown);
  MoveCursor(kFieldLeft + static_cast<int>(shown.size()), kNameRow);
}

void DrawEntries(const Picker& picker) {
  const Look& look = ToolkitLook();
  for (int slot = 0; slot < kPage; ++slot) {
    const int x = kLeft + 2 + (slot % kListColumns) * kCellWidth;
    const int y = kListTop + slot / kListColumns;
    const int index = picker.top + slot;
    std::string text;
    if (index < static_cast<int>(picker.entries.size())) {
      const PickerEntry& entry = picker.entries[static_cast<std::size_t>(index)];
      text = " " + entry.name + (entry.directory ? "\\" : "");
    }
    text.resize(kCellWidth - 1, ' ');
    WriteRun(x, y, index == picker.current ? look.highlight : look.item, text);
  }
}

// Moves the bar by delta entries, kept on the list, and scrolls it into view.
void MoveBar(Picker& picker, int delta) {
  const int count = static_cast<int>(picker.entries.size());
  if (count == 0) return;
  picker.current = picker.current < 0 ? 0 : std::clamp(picker.current + delta, 0, count - 1);
  const int row_start = picker.current - picker.current % kListColumns;
  if (row_start < picker.top) picker.top = row_start;
  if (row_start >= picker.top + kPage) picker.top = row_start - kPage + kListColumns;
}

int EntryAt(const Picker& picker, int column, int row) {
  if (row < kListTop || row >= kListTop + kListRows || column < kLeft + 2) return -1;
  const int cell = (column - kLeft - 2) / kCellWidth;
  if (cell >= kListColumns || (column - kLeft - 2) % kCellWidth == kCellWidth - 1) return -1;
  const int index = picker.top + (row - kListTop) * kListColumns + cell;
  return index < static_cast<int>(picker.entries.size()) ? index : -1;
}

enum class Outcome { kGoOn, kDone };

// Enter on the highlighted entry: a directory is shown, a file is the answer.
Outcome TakeEntry(Picker& picker, std::string& answer) {
  if (picker.current < 0) {
    answer.clear();
    return Outcome::kDone;
  }
  const PickerEntry& entry = picker.entries[static_cast<std::size_t>(picker.current)];
  if (!entry.directory) {
    answer = picker.directory + entry.name;
    return Outcome::kDone;
  }
  Show(picker, EnterDirectory(picker.directory, entry.name));
  return Outcome::kGoOn;
}

// Enter on a typed name: a directory is shown, a name DOS allows is the answer, any
// other is refused with a beep and kept for correction.
Outcome TakeTyped(Picker& picker, std::string& answer) {
  const bool has_path = picker.typed.find_first_of("\\:") != std::string::npos;
  if (!IsAcceptableTypedName(picker.typed)) {
    machine::Sound(440, 200);
    return Outcome::kGoOn;
  }
  const std::string path = has_path ? picker.typed : picker.directory + picker.typed;
  if (NamesDirectory(path)) {
    Show(picker, has_path ? AsDirectory(picker.typed) : EnterDirectory(picker.directory, picker.typed));
    return Outcome::kGoOn;
  }
  if (path.back() == '\\' || path.back() == ':') {
    machine::Sound(440, 200);  // names a directory that is not there
    return Outcome::kGoOn;
  }
  answer = path;
  return Outcome::kDone;
}

Outcome ActOn(Picker& picker, const Input& input, std::string& answer) {
  if (input.source == InputSource::kCharacter) {
    switch (input.code) {
      case keycode::kEnter:
        return picker.typed.empty() ? TakeEntry(picker, answer) : TakeTyped(picker, answer);
      case keycode::kEscape:
        answer.clear();
        return Outcome::kDone;
      case keycode::kBackspace:
        if (!picker.typed.empty()) picker.typed.pop_back();
        return Outcome::kGoOn;
      default:
        if (picker.typed.size() < kLongestName) picker.typed += static_cast<char>(input.code);
        return Outcome::kGoOn;
    }
  }
  switch (input.code) {
    case keycode::kLeft: MoveBar(picker, -1); break;
    case keycode::kRight: MoveBar(picker, 1); break;
    case keycode::kUp: MoveBar(picker, -kListColumns); break;
    case keycode::kDown: MoveBar(picker, kListColumns); break;
    case keycode::kPageUp: MoveBar(picker, -kPage); break;
    case keycode::kPageDown: MoveBar(picker, kPage); break;
    case keycode::kHome: MoveBar(picker, -static_cast<int>(picker.entries.size())); break;
    case keycode::kEnd: MoveBar(picker, static_cast<int>(picker.entries.size())); break;
    case keycode::kMouseRight:
      answer.clear();
      return Outcome::kDone;
    case keycode::kMouseLeft:
      if (const int index = EntryAt(picker, input.column, input.row); index >= 0) {
        picker.current = index;
        return TakeEntry(picker, answer);
      }
      break;
    default:
      break;
  }
  return Outcome::kGoOn;
}

}  // namespace

std::string PickFile(std::string_view mask) {
  const machine::VideoMemory before = machine::Video();
  const MaskParts parts = SplitMask(mask);
  Picker picker;
  picker.pattern = parts.pattern;
  Show(picker, parts.directory);
  ShowCursor();
  std::string answer;
  for (Outcome outcome = Outcome::kGoOn; outcome == Outcome::kGoOn;) {
    DrawFrameAndTitles(picker);
    DrawEntries(picker);
    DrawField(picker);
    outcome = ActOn(picker, ReadInput(), answer);
  }
  machine::Video() = before;
  return answer;
}

}  // namespace platform
