// Start-up of the screen services, the display kind and the cursor.
#include "machine/console/keyboard.h"
#include "machine/console/mouse.h"
#include "machine/console/video.h"
#include "platform/capture_slots.h"
#include "platform/console.h"
#include "platform/screen.h"

namespace platform {

void StartScreenServices() {
  // The machine layer finds the mouse driver and the enhanced keyboard; asking once
  // here settles both before the first key is read.
  machine::MousePresent();
  machine::EnhancedKeyboard();
  ResetConsole();
  ClearCaptures();
}

uint16_t ScreenSegment() { return machine::VideoSegment() == 0xB000 ? 0xB000 : 0xB800; }

bool IsMonochrome() { return ScreenSegment() == 0xB000; }

void MoveCursor(int x, int y) { machine::SetCursorPosition(x, y); }
int CursorColumn() { return machine::CursorColumn(); }
int CursorRow() { return machine::CursorRow(); }
void ShowCursor() { machine::SetCursorShape(machine::CursorShape::kNormal); }
void HideCursor() { machine::SetCursorShape(machine::CursorShape::kHidden); }

}  // namespace platform
