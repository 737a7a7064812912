// RunMenu: draws a pop-up menu from its definition and runs its keys.
#include "platform/menu.h"

#include <algorithm>

#include "machine/console/video.h"
#include "platform/cells.h"
#include "platform/frame.h"
#include "platform/input.h"
#include "platform/look.h"
#include "platform/menu_layout.h"
#include "platform/screen.h"

namespace platform {

namespace {

constexpr uint8_t kUpperHalfBlock = 0xDF;
constexpr uint8_t kSingleLine = 0xC4;

struct MenuColours {
  uint8_t item, highlight, title, frame;
};

MenuColours ColoursOf(const MenuDefinition& menu) {
  return {Attribute(menu.item_fg, menu.menu_bg), Attribute(menu.highlight_fg, menu.highlight_bg),
          Attribute(menu.highlight_fg, menu.menu_bg), Attribute(menu.frame_fg, menu.menu_bg)};
}

// A text centred between the sides of the box.
void CentreInBox(const MenuLayout& layout, int row, uint8_t attribute, const std::string& text) {
  const int inner = layout.x2 - layout.x1 - 1;
  const std::string shown = text.substr(0, static_cast<std::size_t>(inner));
  WriteRun(layout.x1 + 1 + (inner - static_cast<int>(shown.size())) / 2, row, attribute, shown);
}

void DrawBox(const MenuDefinition& menu, const MenuLayout& layout, const MenuColours& colours) {
  for (int y = layout.y1; y <= layout.y2; ++y) FillRun(layout.x1, y, layout.x2 - layout.x1 + 1, colours.item, ' ');
  if (layout.frame == 5) {
    FillRun(layout.x1, layout.y1, layout.x2 - layout.x1 + 1, colours.frame, kUpperHalfBlock);
    if (layout.divider_row != 0)
      FillRun(layout.x1 + 1, layout.divider_row, layout.x2 - layout.x1 - 1, colours.frame, kSingleLine);
  } else if (layout.frame != 0) {
    const FrameChars frame = FrameFor(layout.frame);
    DrawFrame(layout.x1, layout.y1, layout.x2, layout.y2, colours.frame, frame);
    if (layout.divider_row != 0) DrawDivider(layout.x1, layout.x2, layout.divider_row, colours.frame, frame);
  }
  if (layout.title_row != 0) CentreInBox(layout, layout.title_row, colours.title, menu.texts[0]);
  if (layout.subtitle_row != 0) CentreInBox(layout, layout.subtitle_row, colours.title, menu.texts[1]);
  if (layout.shadow) DrawShadow(layout.x1, layout.y1, layout.x2, layout.y2, ToolkitLook().shadow);
}

void DrawItem(const MenuDefinition& menu, const MenuLayout& layout, const MenuColours& colours, int n,
              bool highlighted) {
  const CellPlace place = PlaceOfItem(layout, n);
  const uint8_t attribute = highlighted ? colours.highlight : colours.item;
  std::string shown(static_cast<std::size_t>(std::min<int>(menu.left_margin, layout.cell_width)), ' ');
  shown += HotKeyLabel(menu.hot_key_style, n) + menu.texts[static_cast<std::size_t>(n) + 1];
  shown.resize(static_cast<std::size_t>(layout.cell_width), ' ');
  WriteRun(place.x, place.y, attribute, shown);
}

enum class Step { kStay, kChoose, kLeave };

// What one key does to the highlighted item.
Step ActOn(const MenuDefinition& menu, const MenuLayout& layout, const Input& input, int& current) {
  const int count = layout.item_count;
  if (const int hot = HotKeyItem(menu.hot_key_style, input.code, count); hot != 0) {
    current = hot;
    return Step::kChoose;
  }
  switch (input.code) {
    case keycode::kDown: case keycode::kSpace: case keycode::kRight:
      current = current % count + 1;
      return Step::kStay;
    case keycode::kUp: case keycode::kLeft:
      current = (current + count - 2) % count + 1;
      return Step::kStay;
    case keycode::kHome:
      current = 1;
      return Step::kStay;
    case keycode::kEnd:
      current = count;
      return Step::kStay;
    case keycode::kEnter:
      return Step::kChoose;
    case keycode::kMouseLeft:
      if (const int clicked = ItemAt(layout, input.column, input.row); clicked != 0) {
        current = clicked;
        return Step::kChoose;
      }
      return Step::kStay;
    case keycode::kEscape: case keycode::kMouseRight:
      if (menu.allow_escape != 0) return Step::kLeave;
      current = count;
      return Step::kStay;
    default:
      return Step::kStay;
  }
}

}  // namespace

void RunMenu(const MenuDefinition& menu, bool remove, uint16_t& choice, uint8_t& exit_code) {
  const MenuLayout layout = LayOutMenu(menu);
  if (layout.item_count == 0) {
    exit_code = 1;
    return;
  }
  const SavedCells under = SaveCells(layout.x1 - 2, layout.y1, layout.x2, layout.y2 + 1);
  const machine::CursorShape cursor = machine::GetCursorShape();
  HideCursor();
  const MenuColours colours = ColoursOf(menu);
  DrawBox(menu, layout, colours);
  int current = choice >= 1 && choice <= layout.item_count ? choice : 1;
  for (int n = 1; n <= layout.item_count; ++n) DrawItem(menu, layout, colours, n, n == current);

  Step step = Step::kStay;
  while (step == Step::kStay) {
    const int before = current;
    step = ActOn(menu, layout, ReadInput(), current);
    if (current != before) {
      DrawItem(menu, layout, colours, before, false);
      DrawItem(menu, layout, colours, current, true);
    }
  }
  choice = static_cast<uint16_t>(current);
  exit_code = step == Step::kChoose ? 0 : 1;
  if (remove) RestoreCells(under);
  machine::SetCursorShape(cursor);
}

}  // namespace platform
