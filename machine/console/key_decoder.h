// Terminal input bytes to BIOS keys and mouse reports. Pure functions over a byte
// buffer: the terminal backend feeds what it reads, the tests feed literal strings.
// A bracketed paste (ESC [ 200 ~ ... ESC [ 201 ~) is text only: its line ends and
// other control characters are dropped, so it can never end a field or give a command.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "machine/console/keyboard.h"

namespace machine {

enum class MouseAction : uint8_t { kPress, kRelease, kMove };

struct MouseReport {
  MouseAction action = MouseAction::kMove;
  uint8_t button = 0;  // button::k* of a press or release, 0 for a move
  int column = 1;      // 1-based terminal cell
  int row = 1;
};

struct InputEvent {
  bool is_mouse = false;
  KeyWord key = 0;
  uint8_t shifts = 0;  // shift::k* flags the terminal reported with it
  MouseReport mouse;
  bool untypable = false;  // a typed character the PC's code page lacks
};

struct DecodeStep {
  std::size_t consumed = 0;  // 0: the bytes begin an unfinished sequence
  std::optional<InputEvent> event;  // none for sequences that mean nothing here
};

// The characters of the bytes 80h-FFh of a terminal that sends one byte per character
// (its locale is not UTF-8); 0 where a byte is no character there.
using HighCharacters = std::array<char32_t, 128>;

// What decoding depends on besides the bytes.
struct DecodeContext {
  // The program reads a text field: a character such as "è" is typed as itself.
  // Elsewhere a Latin-1 letter from U+00C1 to U+00FA is the Alt-letter that a terminal
  // sending Alt as the eighth bit meant (0x80 | 'h' is "è" for Alt-H).
  bool text_field = false;
  // Inside a bracketed paste; kept from one buffer to the next.
  bool in_paste = false;
  // The terminal's one-byte character set; none: it sends UTF-8.
  const HighCharacters* high_characters = nullptr;
};

// Decodes the event at the start of bytes. With complete set no more bytes are coming
// (the escape timeout ran out), so a lone ESC is the Esc key. A byte 0x80 | letter
// that cannot start UTF-8 there is that Alt-letter wherever it comes; from a terminal
// with a one-byte character set (high set), it is that Alt-letter outside text fields.
DecodeStep DecodeInput(std::string_view bytes, bool complete, bool text_field = false,
                       const HighCharacters* high = nullptr);

// Decodes every finished event in buffer and removes its bytes; an unfinished
// sequence stays unless complete is set. A paste outside a text field is dropped
// whole and comes out as one untypable event (for the bell).
std::vector<InputEvent> DecodeBuffer(std::string& buffer, bool complete, DecodeContext& context);

// How long an ESC waits for the rest of its sequence: ESCDELAY in milliseconds (the
// ncurses convention), 150 when it is unset or not a number.
int EscapeTimeoutMs();

}  // namespace machine
