#include "platform/frame.h"

#include "machine/console/video.h"
#include "platform/cells.h"

namespace platform {

FrameChars FrameFor(int style) {
  switch (style) {
    case 1: return {0xDA, 0xBF, 0xC0, 0xD9, 0xC4, 0xB3, 0xC3, 0xB4};
    case 2: return {0xC9, 0xBB, 0xC8, 0xBC, 0xCD, 0xBA, 0xCC, 0xB9};
    case 3: return {0xD6, 0xB7, 0xD3, 0xBD, 0xC4, 0xBA, 0xC7, 0xB6};
    case 4: return {0xD5, 0xB8, 0xD4, 0xBE, 0xCD, 0xB3, 0xC6, 0xB5};
    default: return {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
  }
}

void DrawFrame(int x1, int y1, int x2, int y2, uint8_t attribute, const FrameChars& frame) {
  FillRun(x1 + 1, y1, x2 - x1 - 1, attribute, frame.horizontal);
  FillRun(x1 + 1, y2, x2 - x1 - 1, attribute, frame.horizontal);
  for (int y = y1 + 1; y < y2; ++y) {
    machine::WriteCell(x1, y, {frame.vertical, attribute});
    machine::WriteCell(x2, y, {frame.vertical, attribute});
  }
  machine::WriteCell(x1, y1, {frame.top_left, attribute});
  machine::WriteCell(x2, y1, {frame.top_right, attribute});
  machine::WriteCell(x1, y2, {frame.bottom_left, attribute});
  machine::WriteCell(x2, y2, {frame.bottom_right, attribute});
}

void DrawDivider(int x1, int x2, int y, uint8_t attribute, const FrameChars& frame) {
  FillRun(x1 + 1, y, x2 - x1 - 1, attribute, frame.horizontal);
  machine::WriteCell(x1, y, {frame.tee_left, attribute});
  machine::WriteCell(x2, y, {frame.tee_right, attribute});
}

namespace {
void Shade(int x, int y, uint8_t attribute) {
  machine::Cell cell = machine::ReadCell(x, y);
  cell.attribute = attribute;
  machine::WriteCell(x, y, cell);
}
}  // namespace

void DrawShadow(int x1, int y1, int x2, int y2, uint8_t attribute) {
  for (int y = y1 + 1; y <= y2 + 1; ++y) {
    Shade(x1 - 2, y, attribute);
    Shade(x1 - 1, y, attribute);
  }
  for (int x = x1; x <= x2 - 2; ++x) Shade(x, y2 + 1, attribute);
}

}  // namespace platform
