// A prompt with its answers in a row (or a column), one of them under the bar.
#include <string>
#include <vector>

#include "platform/cells.h"
#include "platform/input.h"
#include "platform/look.h"
#include "platform/screen.h"

namespace platform {

namespace {

struct Answer {
  std::string text;  // as shown, "_" already a blank
  int x = 0, y = 0;
};

std::vector<Answer> LayOutAnswers(int x, int y, std::string_view choices) {
  const bool stacked = !choices.empty() && choices.front() == '^';
  if (stacked) choices.remove_prefix(1);
  std::vector<Answer> answers;
  std::string word;
  int column = x;
  auto finish_word = [&] {
    if (word.empty()) return;
    const int row = stacked ? y + static_cast<int>(answers.size()) : y;
    answers.push_back({word, stacked ? x : column, row});
    if (!stacked) column += static_cast<int>(word.size()) + 1;
    word.clear();
  };
  for (char c : choices) {
    if (c == ' ') {
      finish_word();
    } else {
      word += c == '_' ? ' ' : c;
    }
  }
  finish_word();
  return answers;
}

void DrawAnswers(const std::vector<Answer>& answers, std::size_t current) {
  const Look& look = ToolkitLook();
  for (std::size_t i = 0; i < answers.size(); ++i) {
    WriteRun(answers[i].x, answers[i].y, i == current ? look.choice_highlight : look.choice,
             answers[i].text);
  }
}

bool Hits(const Answer& answer, const Input& input) {
  return input.row == answer.y && input.column >= answer.x &&
         input.column < answer.x + static_cast<int>(answer.text.size());
}

}  // namespace

void AskChoice(int x, int y, std::string_view prompt, std::string_view choices, uint8_t& choice) {
  WriteRun(x, y, ToolkitLook().prompt, prompt);
  const std::vector<Answer> answers = LayOutAnswers(x + static_cast<int>(prompt.size()), y, choices);
  if (answers.empty()) return;
  const std::size_t count = answers.size();
  std::size_t current = choice >= 1 && choice <= count ? choice - 1u : 0;
  for (;;) {
    DrawAnswers(answers, current);
    const Input input = ReadInput();
    switch (input.code) {
      case keycode::kTab: case keycode::kSpace: case keycode::kRight: case keycode::kDown:
        current = (current + 1) % count;
        break;
      case keycode::kShiftTab: case keycode::kLeft: case keycode::kUp:
        current = (current + count - 1) % count;
        break;
      case keycode::kEnter: case keycode::kEscape:
        choice = static_cast<uint8_t>(current + 1);
        return;
      case keycode::kMouseLeft:
        for (std::size_t i = 0; i < count; ++i) {
          if (!Hits(answers[i], input)) continue;
          DrawAnswers(answers, i);
          choice = static_cast<uint8_t>(i + 1);
          return;
        }
        break;
      default:
        break;
    }
  }
}

}  // namespace platform
