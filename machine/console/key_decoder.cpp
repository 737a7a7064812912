#include "machine/console/key_decoder.h"

#include <charconv>
#include <cstdlib>

#include "machine/console/cp437.h"
#include "machine/console/key_codes.h"
#include "machine/console/mouse.h"
#include "machine/console/utf8.h"

namespace machine {
namespace {

constexpr char kEsc = '\x1B';
constexpr std::size_t kLongestSequence = 32;
constexpr std::string_view kPasteStart = "\x1B[200~", kPasteEnd = "\x1B[201~";
constexpr int kDefaultEscapeTimeoutMs = 150;

// Scan codes of a cursor or function key, plain and with Shift, Ctrl and Alt.
struct KeyScans {
  uint8_t plain, shifted, ctrl, alt;
};
constexpr KeyScans kUp{0x48, 0x48, 0x8D, 0x98}, kDown{0x50, 0x50, 0x91, 0xA0},
    kLeft{0x4B, 0x4B, 0x73, 0x9B}, kRight{0x4D, 0x4D, 0x74, 0x9D}, kHome{0x47, 0x47, 0x77, 0x97},
    kEnd{0x4F, 0x4F, 0x75, 0x9F}, kPageUp{0x49, 0x49, 0x84, 0x99},
    kPageDown{0x51, 0x51, 0x76, 0xA1}, kInsert{0x52, 0x52, 0x92, 0xA2},
    kDelete{0x53, 0x53, 0x93, 0xA3}, kF11{0x85, 0x87, 0x89, 0x8B}, kF12{0x86, 0x88, 0x8A, 0x8C};

constexpr KeyScans FunctionScans(int n) {
  return {static_cast<uint8_t>(0x3A + n), static_cast<uint8_t>(0x53 + n),
          static_cast<uint8_t>(0x5D + n), static_cast<uint8_t>(0x67 + n)};
}

// Final bytes of CSI and SS3 sequences without a number, and "CSI n ~" numbers.
struct FinalKey {
  char final_byte;
  KeyScans scans;
};
constexpr FinalKey kFinalKeys[] = {
    {'A', kUp},   {'B', kDown},          {'C', kRight},         {'D', kLeft},
    {'H', kHome}, {'F', kEnd},           {'P', FunctionScans(1)}, {'Q', FunctionScans(2)},
    {'R', FunctionScans(3)}, {'S', FunctionScans(4)},
};
struct TildeKey {
  int number;
  KeyScans scans;
};
constexpr TildeKey kTildeKeys[] = {
    {1, kHome},  {2, kInsert}, {3, kDelete}, {4, kEnd}, {5, kPageUp}, {6, kPageDown},
    {7, kHome},  {8, kEnd},    {11, FunctionScans(1)}, {12, FunctionScans(2)},
    {13, FunctionScans(3)},    {14, FunctionScans(4)}, {15, FunctionScans(5)},
    {17, FunctionScans(6)},    {18, FunctionScans(7)}, {19, FunctionScans(8)},
    {20, FunctionScans(9)},    {21, FunctionScans(10)}, {23, kF11}, {24, kF12},
};

// Control characters other than Ctrl+letter, as the BIOS reports them.
struct ControlKey {
  uint8_t byte;
  KeyWord key;
  uint8_t shifts;
};
constexpr ControlKey kControlKeys[] = {
    {0x00, MakeKey(0x03, 0x00), shift::kCtrl}, {0x08, key::kBackspace, 0},
    {0x09, key::kTab, 0},                      {0x0A, MakeKey(0x1C, 0x0A), shift::kCtrl},
    {0x0D, key::kEnter, 0},                    {0x1B, key::kEscape, 0},
    {0x1C, MakeKey(0x2B, 0x1C), shift::kCtrl}, {0x1D, MakeKey(0x1B, 0x1D), shift::kCtrl},
    {0x1E, MakeKey(0x07, 0x1E), shift::kCtrl}, {0x1F, MakeKey(0x0C, 0x1F), shift::kCtrl},
    {0x7F, key::kBackspace, 0},
};

// Alt with a key whose scan code differs from the plain key's.
struct AltKey {
  char character;
  uint8_t scan;
};
constexpr AltKey kAltKeys[] = {
    {'1', 0x78}, {'2', 0x79}, {'3', 0x7A}, {'4', 0x7B}, {'5', 0x7C}, {'6', 0x7D},
    {'7', 0x7E}, {'8', 0x7F}, {'9', 0x80}, {'0', 0x81}, {'-', 0x82}, {'=', 0x83},
    {'\t', 0xA5}, {'\r', 0x1C}, {'\x7F', 0x0E}, {'\b', 0x0E},
};

constexpr std::string_view kShiftedCharacters = "~!@#$%^&*()_+{}|:\"<>?";

InputEvent Key(KeyWord key, uint8_t shifts) { return InputEvent{false, key, shifts, {}}; }
DecodeStep Step(std::size_t consumed, InputEvent event) { return {consumed, event}; }
DecodeStep Nothing(std::size_t consumed) { return {consumed, std::nullopt}; }
InputEvent Untypable() {
  InputEvent event;
  event.untypable = true;
  return event;
}

// xterm reports modifiers as parameter 1 + (1 Shift, 2 Alt, 4 Ctrl).
constexpr int kCtrlModifier = 5;

uint8_t ShiftsOfModifier(int modifier) {
  const int bits = modifier > 1 ? modifier - 1 : 0;
  uint8_t shifts = 0;
  if (bits & 1) shifts |= shift::kLeftShift;
  if (bits & 2) shifts |= shift::kAlt;
  if (bits & 4) shifts |= shift::kCtrl;
  return shifts;
}

InputEvent ModifiedKey(const KeyScans& scans, int modifier) {
  const uint8_t shifts = ShiftsOfModifier(modifier);
  uint8_t scan = scans.plain;
  if (shifts & shift::kAlt) {
    scan = scans.alt;
  } else if (shifts & shift::kCtrl) {
    scan = scans.ctrl;
  } else if (shifts & shift::kLeftShift) {
    scan = scans.shifted;
  }
  return Key(MakeKey(scan, 0), shifts);
}

uint8_t ShiftsOfCharacter(uint8_t character) {
  const bool shifted = (character >= 'A' && character <= 'Z') ||
                       kShiftedCharacters.find(static_cast<char>(character)) != std::string_view::npos;
  return shifted ? shift::kLeftShift : 0;
}

// Numeric parameters of a CSI sequence ("1;5" -> {1, 5}); missing ones read as 0.
std::vector<int> Parameters(std::string_view text) {
  std::vector<int> numbers{0};
  for (char c : text) {
    if (c == ';') {
      numbers.push_back(0);
    } else if (c >= '0' && c <= '9') {
      numbers.back() = numbers.back() * 10 + (c - '0');
    }
  }
  return numbers;
}

int Parameter(const std::vector<int>& numbers, std::size_t index) {
  return index < numbers.size() ? numbers[index] : 0;
}

std::optional<InputEvent> FinalByteKey(char final_byte, int modifier) {
  if (final_byte == 'Z') return Key(key::kShiftTab, shift::kLeftShift);
  for (const FinalKey& entry : kFinalKeys) {
    if (entry.final_byte == final_byte) return ModifiedKey(entry.scans, modifier);
  }
  return std::nullopt;
}

std::optional<InputEvent> TildeSequenceKey(int number, int modifier) {
  for (const TildeKey& entry : kTildeKeys) {
    if (entry.number == number) return ModifiedKey(entry.scans, modifier);
  }
  return std::nullopt;
}

uint8_t MouseButton(int code) {
  static constexpr uint8_t kButtons[] = {button::kLeft, button::kMiddle, button::kRight, 0};
  return kButtons[code & 3];
}

// SGR (1006) report: CSI < code ; column ; row M (press, move) or m (release).
DecodeStep SgrMouse(std::string_view bytes) {
  std::size_t end = 3;
  while (end < bytes.size() && bytes[end] != 'M' && bytes[end] != 'm') {
    const char c = bytes[end];
    if (!(c == ';' || (c >= '0' && c <= '9'))) return Nothing(end);
    ++end;
  }
  if (end >= bytes.size()) return Nothing(0);
  const std::vector<int> numbers = Parameters(bytes.substr(3, end - 3));
  const int code = Parameter(numbers, 0);
  MouseReport report{MouseAction::kPress, MouseButton(code), Parameter(numbers, 1),
                     Parameter(numbers, 2)};
  if (code & 64) return Nothing(end + 1);  // wheel
  if (code & 32) {
    report.action = MouseAction::kMove;
  } else if (bytes[end] == 'm') {
    report.action = MouseAction::kRelease;
  }
  if (report.action == MouseAction::kMove) report.button = 0;
  return Step(end + 1, InputEvent{true, 0, 0, report});
}

// X10 report: CSI M and three bytes of 32 + code, column, row.
DecodeStep X10Mouse(std::string_view bytes) {
  if (bytes.size() < 6) return Nothing(0);
  const int code = static_cast<uint8_t>(bytes[3]) - 32;
  MouseReport report{MouseAction::kPress, MouseButton(code), static_cast<uint8_t>(bytes[4]) - 32,
                     static_cast<uint8_t>(bytes[5]) - 32};
  if (code & 64) return Nothing(6);
  if (code & 32) {
    report.action = MouseAction::kMove;
    report.button = 0;
  } else if ((code & 3) == 3) {
    report.action = MouseAction::kRelease;
  }
  return Step(6, InputEvent{true, 0, 0, report});
}

// CSI [params] final, after "ESC [".
DecodeStep ControlSequence(std::string_view bytes) {
  if (bytes.size() > 2 && bytes[2] == '<') return SgrMouse(bytes);
  if (bytes.size() > 2 && bytes[2] == 'M') return X10Mouse(bytes);
  if (bytes.size() > 2 && bytes[2] == '[') {  // Linux console F1-F5: ESC [ [ A-E
    if (bytes.size() < 4) return Nothing(0);
    const int n = bytes[3] - 'A' + 1;
    if (n < 1 || n > 5) return Nothing(4);
    return Step(4, ModifiedKey(FunctionScans(n), 0));
  }
  std::size_t end = 2;
  while (end < bytes.size() && static_cast<uint8_t>(bytes[end]) >= 0x20 &&
         static_cast<uint8_t>(bytes[end]) <= 0x3F) {
    ++end;
  }
  if (end >= bytes.size()) return Nothing(0);
  const char final_byte = bytes[end];
  if (static_cast<uint8_t>(final_byte) < 0x40 || static_cast<uint8_t>(final_byte) > 0x7E) {
    return Nothing(end);  // broken sequence: drop it, keep what follows
  }
  const std::vector<int> numbers = Parameters(bytes.substr(2, end - 2));
  std::optional<InputEvent> event;
  if (final_byte == '~') {
    event = TildeSequenceKey(Parameter(numbers, 0), Parameter(numbers, 1));
  } else if (final_byte == '^') {  // rxvt: Ctrl with a "CSI n ~" key
    event = TildeSequenceKey(Parameter(numbers, 0), kCtrlModifier);
  } else {
    event = FinalByteKey(final_byte, Parameter(numbers, 1));
  }
  return {end + 1, event};
}

// SS3: ESC O [modifier] final.
DecodeStep SingleShift(std::string_view bytes) {
  std::size_t end = 2;
  while (end < bytes.size() && bytes[end] >= '0' && bytes[end] <= '9') ++end;
  if (end >= bytes.size()) return Nothing(0);
  if (bytes[end] == 'M') return Step(end + 1, Key(key::kEnter, 0));
  if (end == 2 && bytes[end] >= 'a' && bytes[end] <= 'd') {  // rxvt: Ctrl with an arrow
    return {3, FinalByteKey(static_cast<char>(bytes[end] - 'a' + 'A'), kCtrlModifier)};
  }
  const int modifier = end > 2 ? Parameters(bytes.substr(2, end - 2)).back() : 0;
  return {end + 1, FinalByteKey(bytes[end], modifier)};
}

std::optional<InputEvent> AltWith(uint8_t character) {
  for (const AltKey& entry : kAltKeys) {
    if (static_cast<uint8_t>(entry.character) == character) {
      return Key(MakeKey(entry.scan, 0), shift::kAlt);
    }
  }
  if (character >= 'a' && character <= 'z') character = static_cast<uint8_t>(character - 'a' + 'A');
  if (character == 0x1B) return Key(MakeKey(0x01, 0), shift::kAlt);
  if (character < 0x20 || character >= 0x7F) return std::nullopt;
  const uint8_t scan = KeyScan(key::CharacterKey(character));
  if (scan == 0) return std::nullopt;
  return Key(MakeKey(scan, 0), shift::kAlt);
}

DecodeStep Escape(std::string_view bytes, bool complete) {
  if (bytes.size() == 1) return complete ? Step(1, Key(key::kEscape, 0)) : Nothing(0);
  DecodeStep step;
  if (bytes[1] == '[') {
    step = ControlSequence(bytes);
  } else if (bytes[1] == 'O') {
    step = SingleShift(bytes);
  } else if (bytes[1] == kEsc) {
    return Step(1, Key(key::kEscape, 0));
  } else {
    const std::optional<InputEvent> alt = AltWith(static_cast<uint8_t>(bytes[1]));
    if (alt) return Step(2, *alt);
    return Step(1, Key(key::kEscape, 0));
  }
  if (step.consumed == 0 && (complete || bytes.size() > kLongestSequence)) {
    // Never finished: take the ESC as the Esc key and decode the rest as typed.
    return Step(1, Key(key::kEscape, 0));
  }
  return step;
}

// Alt-letter sent as the letter with the eighth bit set (0x80 | letter).
std::optional<InputEvent> MetaLetter(char32_t code) {
  if (code < 0x80 || code > 0xFF) return std::nullopt;
  const auto letter = static_cast<uint8_t>(code & 0x7F);
  const bool is_letter = (letter >= 'a' && letter <= 'z') || (letter >= 'A' && letter <= 'Z');
  return is_letter ? AltWith(letter) : std::nullopt;
}

// A byte that does not start UTF-8 here: an 8-bit Alt-letter, or dropped.
DecodeStep LoneHighByte(uint8_t byte) {
  const std::optional<InputEvent> alt = MetaLetter(byte);
  return alt ? Step(1, *alt) : Nothing(1);
}

DecodeStep Utf8Input(std::string_view bytes, bool complete, bool text_field) {
  const auto lead = static_cast<uint8_t>(bytes[0]);
  const Utf8Character decoded = DecodeUtf8(bytes);
  if (decoded.result == Utf8Result::kMalformed) return LoneHighByte(lead);
  if (decoded.result == Utf8Result::kUnfinished) return complete ? LoneHighByte(lead) : Nothing(0);
  if (!text_field) {
    if (const std::optional<InputEvent> alt = MetaLetter(decoded.code_point)) {
      return Step(decoded.length, *alt);
    }
  }
  const std::optional<uint8_t> byte = Cp437FromUnicode(decoded.code_point);
  if (!byte) return Step(decoded.length, Untypable());
  return Step(decoded.length, Key(key::CharacterKey(*byte), 0));
}

// A byte 80h-FFh from a terminal with a one-byte character set.
DecodeStep HighByteInput(uint8_t byte, const HighCharacters& high, bool text_field) {
  if (!text_field) {
    if (const std::optional<InputEvent> alt = MetaLetter(byte)) return Step(1, *alt);
  }
  const char32_t code_point = high[byte - 0x80];
  if (code_point == 0) return Nothing(1);
  const std::optional<uint8_t> character = Cp437FromUnicode(code_point);
  if (!character) return Step(1, Untypable());
  return Step(1, Key(key::CharacterKey(*character), 0));
}

DecodeStep SingleByte(uint8_t byte) {
  for (const ControlKey& entry : kControlKeys) {
    if (entry.byte == byte) return Step(1, Key(entry.key, entry.shifts));
  }
  if (byte < 0x20) {  // Ctrl with a letter: the letter's scan code, character 1-26
    const KeyWord letter = key::CharacterKey(static_cast<uint8_t>('a' + byte - 1));
    return Step(1, Key(MakeKey(KeyScan(letter), byte), shift::kCtrl));
  }
  return Step(1, Key(key::CharacterKey(byte), ShiftsOfCharacter(byte)));
}

bool IsTypedCharacter(const InputEvent& event) {
  const uint8_t character = KeyCharacter(event.key);
  return event.untypable || (!event.is_mouse && character >= 0x20 && character != 0x7F);
}

// The input at the start of bytes inside a paste: its characters as typed (never as
// Alt keys), everything else dropped. An end marker cut by the escape timeout ends the
// paste, so a lost marker can never keep Enter from working.
DecodeStep PastedInput(std::string_view bytes, bool complete, DecodeContext& context) {
  if (bytes.starts_with(kPasteEnd)) {
    context.in_paste = false;
    return Nothing(kPasteEnd.size());
  }
  if (kPasteEnd.starts_with(bytes)) {
    if (!complete) return Nothing(0);
    context.in_paste = false;
    return Nothing(bytes.size());
  }
  DecodeStep step = DecodeInput(bytes, complete, true, context.high_characters);
  if (bytes[0] == kEsc) {
    // A sequence inside the paste is dropped whole (a lone ESC alone).
    if (step.consumed == 0) return step;
    return Nothing(step.consumed);
  }
  if (step.event && (!context.text_field || !IsTypedCharacter(*step.event))) step.event.reset();
  return step;
}

}  // namespace

DecodeStep DecodeInput(std::string_view bytes, bool complete, bool text_field,
                       const HighCharacters* high) {
  if (bytes.empty()) return Nothing(0);
  const auto first = static_cast<uint8_t>(bytes[0]);
  if (first == 0x1B) return Escape(bytes, complete);
  if (first >= 0x80 && high != nullptr) return HighByteInput(first, *high, text_field);
  if (first >= 0x80) return Utf8Input(bytes, complete, text_field);
  return SingleByte(first);
}

std::vector<InputEvent> DecodeBuffer(std::string& buffer, bool complete, DecodeContext& context) {
  std::vector<InputEvent> events;
  std::size_t position = 0;
  while (position < buffer.size()) {
    const std::string_view rest = std::string_view(buffer).substr(position);
    if (!context.in_paste && rest.starts_with(kPasteStart)) {
      context.in_paste = true;
      position += kPasteStart.size();
      if (!context.text_field) events.push_back(Untypable());
      continue;
    }
    const DecodeStep step = context.in_paste ? PastedInput(rest, complete, context)
                                             : DecodeInput(rest, complete, context.text_field,
                                                           context.high_characters);
    if (step.consumed == 0) break;
    position += step.consumed;
    if (step.event) events.push_back(*step.event);
  }
  buffer.erase(0, position);
  return events;
}

int EscapeTimeoutMs() {
  static const int timeout = [] {
    const char* setting = std::getenv("ESCDELAY");
    if (setting == nullptr) return kDefaultEscapeTimeoutMs;
    const std::string_view text = setting;
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    const bool whole_number = error == std::errc{} && end == text.data() + text.size();
    return whole_number && value >= 0 ? value : kDefaultEscapeTimeoutMs;
  }();
  return timeout;
}

}  // namespace machine
