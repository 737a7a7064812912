// Key words as the bytes a terminal sends for them, and the hot key looked for in
// such a byte stream. Pure functions over bytes, so both the keys typed into a child
// and the user's own typing go through the same rules.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "machine/console/keyboard.h"

namespace machine {

struct HotKey;

// What an xterm-like terminal sends for the key: Enter "\r", Backspace DEL,
// characters as UTF-8 of their CP437 glyph, Alt-letter ESC + letter, arrows and
// the other grey keys as escape sequences. Empty for a key no terminal reports.
std::string TerminalBytes(KeyWord key);
std::string TerminalBytes(const std::vector<KeyWord>& keys);

// The byte sequences a terminal may send for a hot key (Alt-H: ESC h, or ESC H with
// Shift or Caps Lock, and the 8-bit forms: "è" or "È" in UTF-8, bytes E8h or C8h).
// Only letter and digit keys can be hot keys; for any other scan code the list is
// empty.
std::vector<std::string> HotKeyBytes(const HotKey& hot_key);

// The bytes without the terminal's mouse reports (ESC [ < ... M or m), which are
// meant for the screen, not typed keys for a child.
std::string WithoutMouseReports(std::string_view bytes);

// The bytes without the brackets around a paste (ESC [ 200 ~, ESC [ 201 ~), which the
// terminal adds for the screen, not for a child.
std::string WithoutPasteBrackets(std::string_view bytes);

// Watches the user's typing for the hot key. Bytes that are not part of it pass
// through unchanged; an ESC at the end of a chunk is held back until the next chunk
// or Flush() says whether it began the hot key.
class HotKeyScanner {
 public:
  explicit HotKeyScanner(std::vector<std::string> sequences) : sequences_(std::move(sequences)) {}

  struct Result {
    std::string forward;  // bytes for the child
    bool hot_key = false; // the hot key was typed (what followed it is dropped)
  };
  Result Feed(std::string_view bytes);
  std::string Flush();  // the held-back bytes, when no more came in time
  bool Holding() const { return !held_.empty(); }

 private:
  std::vector<std::string> sequences_;
  std::string held_;
};

}  // namespace machine
