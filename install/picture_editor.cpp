#include "install/picture_editor.h"

#include <algorithm>

#include "install/keys.h"
#include "install/screen.h"
#include "install/text.h"
#include "machine/console/clock.h"
#include "machine/console/video.h"

namespace install {
namespace {

constexpr int kTabStep = 6;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

struct Field {
  std::string chars;    // one per picture position
  std::string picture;  // expanded
  int cursor = 1;       // 1-based
  int first_shown = 1;
  int column = 1;
  int row = 1;
  int width = 1;
  int Length() const { return static_cast<int>(chars.size()); }
};

void ClickAtEnd() { machine::Sound(6000, 10); }

void Show(const Field& field, uint8_t colour) {
  const int shown = std::min(field.width, field.Length());
  WriteAt(field.chars.substr(field.first_shown - 1, shown), colour, field.column, field.row);
}

void ScrollToCursor(Field& field) {
  const int shown = std::min(field.width, field.Length());
  if (field.cursor < field.first_shown) field.first_shown = field.cursor;
  if (field.cursor >= field.first_shown + shown) field.first_shown = field.cursor - shown + 1;
}

void MoveTo(Field& field, int position) {
  if (position < 1 || position > field.Length()) {
    ClickAtEnd();
    position = std::clamp(position, 1, field.Length());
  }
  field.cursor = position;
}

void DeleteAt(Field& field, int position) {
  field.chars.erase(position - 1, 1);
  field.chars += ' ';
}

char Convert(char picture_letter, char typed) {
  return UpperCase(picture_letter) == 'U' ? UpperCase(typed) : typed;
}

void TypeCharacter(Field& field, char typed) {
  const char c = Convert(field.picture[field.cursor - 1], typed);
  if (Input().insert_mode) {
    field.chars.insert(field.chars.begin() + field.cursor - 1, c);
    field.chars.pop_back();
  } else {
    field.chars[field.cursor - 1] = c;
  }
  MoveTo(field, field.cursor + 1);
}

bool WordAt(const Field& field, int position) {
  return IsWordChar(static_cast<uint8_t>(field.chars[position - 1]));
}

int PreviousWordStart(const Field& field) {
  int p = field.cursor - 1;
  while (p >= 1 && !WordAt(field, p)) --p;
  while (p > 1 && WordAt(field, p - 1)) --p;
  return p;  // 0 when there is none
}

int NextWordStart(const Field& field) {
  int p = field.cursor;
  while (p <= field.Length() && WordAt(field, p)) ++p;
  while (p <= field.Length() && !WordAt(field, p)) ++p;
  return p;  // past the end when there is none
}

int EndPosition(const Field& field) {
  const std::size_t last = field.chars.find_last_not_of(' ');
  const int after = last == std::string::npos ? 1 : static_cast<int>(last) + 2;
  return std::min(after, field.Length());
}

bool EndsEdit(int key, bool extended) {
  using namespace keycode;
  if (!extended) return key == kEnter || key == kEscape;
  return (key >= kF1 && key <= kF4) || (key >= kF6 && key <= kF10) || key == kUp || key == kDown ||
         key == kPageUp || key == kPageDown || (key >= kShiftF1 && key <= kAltF10) ||
         key == kCtrlPageUp || key == kCtrlPageDown || key == kCtrlHome || key == kCtrlEnd;
}

void SetModeCursor() { machine::SetCursorShape(Input().insert_mode ? kBlockCursor : NormalCursor()); }

// One key that does not end the edit.
void ActOn(Field& field, int key, bool extended) {
  using namespace keycode;
  if (!extended) {
    if (key == kBackspace) {
      if (field.cursor == 1) return ClickAtEnd();
      --field.cursor;
      if (Input().insert_mode) DeleteAt(field, field.cursor);
      else field.chars[field.cursor - 1] = ' ';
    } else if (key == kTab) {
      MoveTo(field, field.cursor + kTabStep);
    } else if (key >= 32) {
      TypeCharacter(field, static_cast<char>(key));
    }
    return;
  }
  switch (key) {
    case kLeft: return MoveTo(field, field.cursor - 1);
    case kRight: return MoveTo(field, field.cursor + 1);
    case kHome: field.cursor = 1; return;
    case kEnd: field.cursor = EndPosition(field); return;
    case kShiftTab: return MoveTo(field, field.cursor - kTabStep);
    case kCtrlLeft: return MoveTo(field, PreviousWordStart(field));
    case kCtrlRight: {
      const int next = NextWordStart(field);
      if (next > field.Length()) return ClickAtEnd();
      field.cursor = next;
      return;
    }
    case kDelete: return DeleteAt(field, field.cursor);
    case kF5:
      field.chars.assign(field.chars.size(), ' ');
      field.cursor = 1;
      return;
    case kInsert:
      Input().insert_mode = !Input().insert_mode;
      SetModeCursor();
      return;
    default: return;
  }
}

}  // namespace

std::string ExpandPicture(std::string_view picture) {
  std::string result;
  std::size_t i = 0;
  while (i < picture.size()) {
    int count = 1;
    if (IsDigit(picture[i])) {
      count = 0;
      while (i < picture.size() && IsDigit(picture[i])) {
        count = count * 10 + (picture[i] - '0');
        if (count >= 256) return std::string(kBadPicture);
        ++i;
      }
      if (i == picture.size()) break;  // a count with nothing to repeat
    }
    result.append(static_cast<std::size_t>(count), picture[i]);
    ++i;
    if (result.size() >= kMaxText) {
      result.resize(kMaxText);
      break;
    }
  }
  return TrimRight(result);
}

void EditField(int column, int row, std::string& text, char kind, std::string_view picture, int width,
               uint8_t final_colour) {
  (void)kind;  // the installer edits character fields only
  const std::string expanded = ExpandPicture(picture);
  const machine::CursorShape shape_before = machine::GetCursorShape();
  const uint8_t end_colour = final_colour == 0 ? kPromptColour : final_colour;
  if (expanded == kBadPicture || expanded.empty()) {
    SetLastKey(keycode::kEscape);
    return;
  }
  Field field;
  field.picture = expanded;
  field.chars = PadRight(text, expanded.size()).substr(0, expanded.size());
  field.column = column;
  field.row = row;
  field.width = std::max(width, 1);
  SetModeCursor();
  for (;;) {
    ScrollToCursor(field);
    Show(field, kPromptColour);
    machine::SetCursorPosition(column + field.cursor - field.first_shown, row);
    const int key = GetKeyCode();
    const bool extended = LastKeyWasExtended();
    if (EndsEdit(key, extended)) {
      SetLastKey(key);
      break;
    }
    ActOn(field, key, extended);
  }
  text = field.chars;
  field.first_shown = 1;
  Show(field, end_colour);
  machine::SetCursorShape(shape_before);
}

}  // namespace install
