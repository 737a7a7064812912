#include "machine/process/child_screen.h"

#include <vterm.h>

#include <algorithm>
#include <array>
#include <utility>

#include "machine/console/cp437.h"
#include "machine/console/utf8.h"

namespace machine {

struct ChildScreenState {
  ChildScreenState(VideoMemory& screen, uint8_t attribute, ChildText kind)
      : video(screen), parent_attribute(attribute), text(kind) {}

  VideoMemory& video;
  uint8_t parent_attribute;
  ChildText text;
  VTerm* terminal = nullptr;
  VTermState* state = nullptr;

  // The pen: a colour index of the PC's 16, or none for the parent's own.
  int foreground = -1;
  int background = -1;
  bool bold = false;
  bool blink = false;
  bool reverse = false;

  bool changed = false;
  int bells = 0;
  std::string replies;
  std::string unfinished;  // a UTF-8 sequence cut at the end of the last chunk

  ~ChildScreenState() {
    if (terminal != nullptr) vterm_free(terminal);
  }
};

namespace {

// Terminal colour numbers (black, red, green, yellow, blue, magenta, cyan, white)
// as PC colour numbers (black, blue, green, cyan, red, magenta, brown, grey).
constexpr std::array<int, 8> kPcColourOfTerminalColour = {0, 4, 2, 6, 1, 5, 3, 7};

struct Rgb {
  int red, green, blue;
};
constexpr std::array<Rgb, 16> kPcPalette = {{
    {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF},
}};

int NearestPcColour(const VTermColor& colour) {
  int best = 0;
  int best_distance = 1 << 30;
  for (int index = 0; index < 16; ++index) {
    const Rgb& pc = kPcPalette[static_cast<size_t>(index)];
    const int red = pc.red - colour.rgb.red, green = pc.green - colour.rgb.green,
              blue = pc.blue - colour.rgb.blue;
    const int distance = red * red + green * green + blue * blue;
    if (distance < best_distance) {
      best = index;
      best_distance = distance;
    }
  }
  return best;
}

// -1 for the terminal's default colour, which stands for the parent's.
int PcColour(const ChildScreenState& screen, VTermColor colour) {
  if (VTERM_COLOR_IS_DEFAULT_FG(&colour) || VTERM_COLOR_IS_DEFAULT_BG(&colour)) return -1;
  if (VTERM_COLOR_IS_INDEXED(&colour) && colour.indexed.idx < 16) {
    const int index = colour.indexed.idx;
    return kPcColourOfTerminalColour[static_cast<size_t>(index & 7)] | (index & 8);
  }
  vterm_state_convert_color_to_rgb(screen.state, &colour);
  return NearestPcColour(colour);
}

uint8_t PenAttribute(const ChildScreenState& screen) {
  int foreground = screen.foreground >= 0 ? screen.foreground : screen.parent_attribute & 0x0F;
  int background = screen.background >= 0 ? screen.background & 7 : (screen.parent_attribute >> 4) & 7;
  if (screen.bold) foreground |= 8;
  if (screen.reverse) std::swap(foreground, background), background &= 7;
  return static_cast<uint8_t>(foreground | background << 4 | (screen.blink ? 0x80 : 0));
}

Cell& CellAt(ChildScreenState& screen, int row, int column) {
  return screen.video.cells[static_cast<size_t>(row * kScreenColumns + column)];
}

int PutGlyph(VTermGlyphInfo* info, VTermPos position, void* user) {
  auto& screen = *static_cast<ChildScreenState*>(user);
  if (position.row < 0 || position.row >= kScreenRows || position.col < 0) return 1;
  const uint8_t attribute = PenAttribute(screen);
  const uint8_t character = Cp437FromUnicode(info->chars[0]).value_or(kStandInGlyph);
  for (int column = position.col; column < std::min(position.col + info->width, kScreenColumns);
       ++column) {
    CellAt(screen, position.row, column) = {column == position.col ? character : uint8_t{' '}, attribute};
  }
  screen.changed = true;
  return 1;
}

int MoveCursor(VTermPos position, VTermPos /*old*/, int /*visible*/, void* user) {
  auto& screen = *static_cast<ChildScreenState*>(user);
  screen.video.cursor_column = std::clamp(position.col + 1, 1, kScreenColumns);
  screen.video.cursor_row = std::clamp(position.row + 1, 1, kScreenRows);
  screen.changed = true;
  return 1;
}

bool Inside(const VTermRect& rect, int row, int column) {
  return row >= rect.start_row && row < rect.end_row && column >= rect.start_col &&
         column < rect.end_col;
}

// Moves the rectangle's content up by downward rows and left by rightward columns
// (down and right when negative); what is uncovered is blank in the pen's colour.
int ScrollRect(VTermRect rect, int downward, int rightward, void* user) {
  auto& screen = *static_cast<ChildScreenState*>(user);
  const Cell blank{' ', PenAttribute(screen)};
  const int row_step = downward >= 0 ? 1 : -1, column_step = rightward >= 0 ? 1 : -1;
  const int first_row = row_step > 0 ? rect.start_row : rect.end_row - 1;
  const int first_column = column_step > 0 ? rect.start_col : rect.end_col - 1;
  for (int row = first_row; Inside(rect, row, rect.start_col); row += row_step) {
    for (int column = first_column; Inside(rect, row, column); column += column_step) {
      const int from_row = row + downward, from_column = column + rightward;
      CellAt(screen, row, column) =
          Inside(rect, from_row, from_column) ? CellAt(screen, from_row, from_column) : blank;
    }
  }
  screen.changed = true;
  return 1;
}

int Erase(VTermRect rect, int /*selective*/, void* user) {
  auto& screen = *static_cast<ChildScreenState*>(user);
  const Cell blank{' ', PenAttribute(screen)};
  for (int row = rect.start_row; row < rect.end_row; ++row) {
    for (int column = rect.start_col; column < rect.end_col; ++column) {
      CellAt(screen, row, column) = blank;
    }
  }
  screen.changed = true;
  return 1;
}

int SetPenAttribute(VTermAttr attribute, VTermValue* value, void* user) {
  auto& screen = *static_cast<ChildScreenState*>(user);
  switch (attribute) {
    case VTERM_ATTR_BOLD: screen.bold = value->boolean; break;
    case VTERM_ATTR_BLINK: screen.blink = value->boolean; break;
    case VTERM_ATTR_REVERSE: screen.reverse = value->boolean; break;
    case VTERM_ATTR_FOREGROUND: screen.foreground = PcColour(screen, value->color); break;
    case VTERM_ATTR_BACKGROUND: screen.background = PcColour(screen, value->color); break;
    default: break;  // underline, italic, fonts: a PC colour screen has none
  }
  return 1;
}

// Titles, the alternate screen, mouse modes, cursor looks: nothing on a PC screen.
int SetTerminalProperty(VTermProp, VTermValue*, void*) { return 1; }

int Bell(void* user) {
  ++static_cast<ChildScreenState*>(user)->bells;
  return 1;
}

void Reply(const char* bytes, size_t length, void* user) {
  static_cast<ChildScreenState*>(user)->replies.append(bytes, length);
}

constexpr VTermStateCallbacks kCallbacks = {
    .putglyph = PutGlyph,
    .movecursor = MoveCursor,
    .scrollrect = ScrollRect,
    .moverect = nullptr,
    .erase = Erase,
    .initpen = nullptr,
    .setpenattr = SetPenAttribute,
    .settermprop = SetTerminalProperty,
    .bell = Bell,
    .resize = nullptr,
    .setlineinfo = nullptr,
};

// Where a UTF-8 sequence that the chunk ends in the middle of starts (size() when
// none does): the interpreter takes a sequence cut across two writes for two broken
// ones.
size_t UnfinishedUtf8Start(std::string_view bytes) {
  for (size_t back = 1; back <= std::min<size_t>(3, bytes.size()); ++back) {
    const size_t start = bytes.size() - back;
    if (DecodeUtf8(bytes.substr(start)).result == Utf8Result::kUnfinished) return start;
  }
  return bytes.size();
}

// A parent that blanked the screen to black on black and left that colour set would
// have the child write unreadable text: such a child writes light grey (black on a
// grey background) instead.
uint8_t ReadableAttribute(uint8_t attribute) {
  const int background = (attribute >> 4) & 7;
  if ((attribute & 0x0F) != background) return attribute;
  return static_cast<uint8_t>((attribute & 0xF0) | (background == 7 ? 0 : 7));
}

}  // namespace

ChildScreen::ChildScreen(VideoMemory& video, uint8_t attribute, ChildText text)
    : state_(std::make_unique<ChildScreenState>(video, ReadableAttribute(attribute), text)) {
  ChildScreenState& screen = *state_;
  screen.terminal = vterm_new(kScreenRows, kScreenColumns);
  vterm_set_utf8(screen.terminal, 1);
  vterm_output_set_callback(screen.terminal, Reply, &screen);
  screen.state = vterm_obtain_state(screen.terminal);
  vterm_state_reset(screen.state, 1);
  vterm_state_set_callbacks(screen.state, &kCallbacks, &screen);
  screen.blink = (attribute & 0x80) != 0;
  const std::string start =
      "\x1B[" + std::to_string(video.cursor_row) + ";" + std::to_string(video.cursor_column) + "H";
  vterm_input_write(screen.terminal, start.data(), start.size());
  screen.changed = false;
}

ChildScreen::~ChildScreen() = default;

void ChildScreen::Feed(std::string_view bytes) {
  std::string text;
  if (state_->text == ChildText::kCp437) {
    text = Cp437ToUtf8(bytes, true);
  } else {
    text = std::exchange(state_->unfinished, {}) + std::string(bytes);
    const size_t cut = UnfinishedUtf8Start(text);
    state_->unfinished = text.substr(cut);
    text.resize(cut);
  }
  vterm_input_write(state_->terminal, text.data(), text.size());
}

bool ChildScreen::TakeChanged() { return std::exchange(state_->changed, false); }

std::string ChildScreen::TakeReplies() { return std::exchange(state_->replies, {}); }

int ChildScreen::TakeBells() { return std::exchange(state_->bells, 0); }

}  // namespace machine
