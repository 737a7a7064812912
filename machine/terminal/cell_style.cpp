#include "machine/terminal/cell_style.h"

namespace machine {
namespace {

// PC colour order (blue first) to ANSI order (red first).
constexpr int kAnsiOfPc[8] = {0, 4, 2, 6, 1, 5, 3, 7};

CellStyle MonoStyle(uint8_t attribute) {
  const int foreground = attribute & 0x07;
  const int background = (attribute >> 4) & 0x07;
  CellStyle style;
  style.blink = (attribute & 0x80) != 0;
  style.bold = (attribute & 0x08) != 0;
  if (foreground == 0 && background == 7) {
    style.reverse = true;
  } else if (foreground == 0 && background == 0) {
    style = CellStyle{};
    style.invisible = true;
  } else if (foreground == 1) {
    style.underline = true;
  }
  return style;
}

}  // namespace

CellStyle StyleOf(uint8_t attribute, Display display) {
  if (display == Display::kMono) return MonoStyle(attribute);
  CellStyle style;
  style.blink = (attribute & 0x80) != 0;
  style.background = kAnsiOfPc[(attribute >> 4) & 0x07];
  style.foreground = kAnsiOfPc[attribute & 0x07];
  if (attribute & 0x08) {
    if (display == Display::kColour16) {
      style.foreground += 8;
    } else {
      style.bold = true;
    }
  }
  return style;
}

std::string StyleChange(const CellStyle& from, const CellStyle& to, const TerminalCaps& caps) {
  std::string bytes;
  CellStyle pen = from;
  const bool turns_off = (from.bold && !to.bold) || (from.blink && !to.blink) ||
                         (from.underline && !to.underline) || (from.reverse && !to.reverse) ||
                         (from.foreground >= 0 && to.foreground < 0) ||
                         (from.background >= 0 && to.background < 0);
  if (turns_off) {
    bytes += caps.attributes_off;
    pen = CellStyle{};
  }
  if (to.bold && !pen.bold) bytes += caps.bold;
  if (to.blink && !pen.blink) bytes += caps.blink;
  if (to.underline && !pen.underline) bytes += caps.underline;
  if (to.reverse && !pen.reverse) bytes += caps.reverse;
  if (to.foreground >= 0 && to.foreground != pen.foreground) bytes += Foreground(caps, to.foreground);
  if (to.background >= 0 && to.background != pen.background) bytes += Background(caps, to.background);
  if (to.alternate != pen.alternate) bytes += to.alternate ? caps.alternate_on : caps.alternate_off;
  return bytes;
}

}  // namespace machine
