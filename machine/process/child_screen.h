// A child program's terminal output written on the PC's screen, as a DOS program
// writes on its parent's: from the cursor the parent left, in the parent's colours,
// scrolling the screen at the bottom row. The bytes are interpreted as a terminal
// would (cursor moves, erases, colours); nothing of them ever reaches the user's
// terminal, which only ever shows video memory.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "machine/console/video.h"

namespace machine {

// How a child's bytes are read: DOS text (every byte a CP437 character, the line
// controls BEL, BS, TAB, LF, CR and the escape sequences apart) or UTF-8.
enum class ChildText { kCp437, kUtf8 };

// Shown for a character CP437 has no glyph for (and for broken UTF-8).
constexpr uint8_t kStandInGlyph = 0xFE;  // a small square

struct ChildScreenState;

class ChildScreen {
 public:
  // Starts at video's cursor; attribute is the colour of text written before the
  // child sets one, and of what it erases (light grey for one whose text would be
  // as dark as its background).
  ChildScreen(VideoMemory& video, uint8_t attribute, ChildText text);
  ~ChildScreen();
  ChildScreen(const ChildScreen&) = delete;
  ChildScreen& operator=(const ChildScreen&) = delete;

  void Feed(std::string_view bytes);
  // True when video memory changed since the last call.
  bool TakeChanged();
  // What a terminal answers the child (cursor position and device reports), for
  // typing into its input.
  std::string TakeReplies();
  // Bells the child rang since the last call.
  int TakeBells();

 private:
  std::unique_ptr<ChildScreenState> state_;
};

}  // namespace machine
