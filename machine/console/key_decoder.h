// Terminal input bytes to BIOS keys and mouse reports. Pure functions over a byte
// buffer: the terminal backend feeds what it reads, the tests feed literal strings.
#pragma once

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

// Decodes the event at the start of bytes. With complete set no more bytes are coming
// (the escape timeout ran out), so a lone ESC is the Esc key.
DecodeStep DecodeInput(std::string_view bytes, bool complete);

// Decodes every finished event in buffer and removes its bytes; an unfinished
// sequence stays unless complete is set.
std::vector<InputEvent> DecodeBuffer(std::string& buffer, bool complete);

}  // namespace machine
