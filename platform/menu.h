// Pop-up menus with hot keys, and the file picker.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

struct MenuDefinition {
  std::array<std::string, 32> texts;  // [0] title, [1] subtitle, [2..31] items 1-30
  uint16_t item_count = 0;
  uint8_t columns = 1;
  uint8_t hot_key_style = 0;  // 0 none, 1 digits, 2 letters, 3 F1-F10
  uint8_t left_column = 0;    // 0 centres
  uint8_t top_row = 0;        // 0 centres
  uint8_t frame_style = 1;    // 1-4 as DrawPanel, 5 half-block bar and title line, 6-9 as 1-4; 5-9 shadowed
  uint8_t highlight_fg = 15;  // also the titles
  uint8_t highlight_bg = 0;
  uint8_t item_fg = 7;
  uint8_t menu_bg = 0;
  uint8_t frame_fg = 15;
  uint8_t left_margin = 1;
  uint8_t allow_escape = 0;

  std::string& Title() { return texts[0]; }
  std::string& Subtitle() { return texts[1]; }
  std::string& Item(int n) { return texts[static_cast<std::size_t>(n) + 1]; }  // n = 1..30
};

// Shows the menu with choice highlighted and waits. Enter, a click or a hot key
// chooses (exit code 0); Esc gives exit code 1 when allowed, else highlights the last
// item. With remove the screen under the menu comes back afterwards.
void RunMenu(const MenuDefinition& menu, bool remove, uint16_t& choice, uint8_t& exit_code);

// The file picker: lists what the mask matches, moves between directories, takes a
// typed name. Returns the directory shown followed by the chosen or typed name (a
// typed name holding "\" or ":" as typed), or an empty text after Esc.
std::string PickFile(std::string_view mask);

}  // namespace platform
