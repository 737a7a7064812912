#include "machine/console/headless.h"

#include <deque>

#include "machine/console/bios_data.h"
#include "machine/console/headless_backend.h"
#include "machine/console/input_queue.h"
#include "machine/console/key_codes.h"
#include "machine/console/video.h"

namespace machine {
namespace {

std::deque<InputEvent> script;
int bell_count = 0;

class HeadlessBackend : public ConsoleBackend {
 public:
  HeadlessBackend() {
    script.clear();
    bell_count = 0;
  }
  bool IsHeadless() const override { return true; }
  void Draw() override {}
  // Typing happens only when the program looks for input and has none, so keys,
  // clicks and moves reach it one at a time in script order.
  void Collect(int /*real_ms*/, InputWanted wanted) override {
    while (!script.empty() && bios::RingCount() == 0 && QueuedInputCount() == 0 &&
           (wanted == InputWanted::kKey || !InputWaiting())) {
      const InputEvent event = script.front();
      script.pop_front();
      if (event.is_mouse) {
        ApplyMouseReport(event.mouse);
        // A hand moves the pointer over time: the program sees each place it passes.
        if (event.mouse.action == MouseAction::kMove) return;
      } else {
        bios::PushKey(event.key);
        bios::SetShiftState(event.shifts);
      }
    }
  }
  void DiscardInput() override {}
  void Bell() override { ++bell_count; }
  bool ReportsMouse() const override { return true; }
  void Finish(std::string_view /*report*/) override {}
};

InputEvent KeyEvent(KeyWord key) { return InputEvent{false, key, 0, {}}; }

InputEvent MouseEvent(MouseAction action, const MousePress& press) {
  return InputEvent{true, 0, 0, MouseReport{action, press.button, press.column, press.row}};
}

}  // namespace

std::unique_ptr<ConsoleBackend> MakeHeadlessBackend() { return std::make_unique<HeadlessBackend>(); }

namespace headless {

void QueueKey(KeyWord key) { script.push_back(KeyEvent(key)); }

void QueueKeys(std::initializer_list<KeyWord> keys) {
  for (KeyWord key : keys) QueueKey(key);
}

void QueueText(std::string_view text) {
  for (char c : text) QueueKey(key::CharacterKey(static_cast<uint8_t>(c)));
}

void QueueMouse(MousePress press) {
  script.push_back(MouseEvent(MouseAction::kPress, press));
  script.push_back(MouseEvent(MouseAction::kRelease, press));
}

void QueueMouseReport(MouseAction action, uint8_t button, int column, int row) {
  script.push_back(InputEvent{true, 0, 0, MouseReport{action, button, column, row}});
}

std::size_t PendingKeys() {
  std::size_t keys = bios::RingCount();
  for (const InputEvent& event : script) keys += event.is_mouse ? 0 : 1;
  return keys;
}

bool TakeScriptedKey(KeyWord key) {
  if (bios::RingCount() != 0 || script.empty()) return false;
  if (script.front().is_mouse || script.front().key != key) return false;
  script.pop_front();
  return true;
}

std::string RowText(int row) { return TextAt(1, row, kScreenColumns); }

std::string TextAt(int column, int row, int length) {
  std::string text;
  for (int i = 0; i < length && column + i <= kScreenColumns; ++i) {
    text += static_cast<char>(ReadCell(column + i, row).character);
  }
  return text;
}

uint8_t AttributeAt(int column, int row) { return ReadCell(column, row).attribute; }

int BellCount() { return bell_count; }

}  // namespace headless
}  // namespace machine

