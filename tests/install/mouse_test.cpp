// The mouse at the installer's target path and its questions: only whole clicks
// act, a click on a choice takes that choice, the pointer's moves do nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "headless_screen.h"
#include "install/driver.h"
#include "install/prompts.h"
#include "install/text.h"
#include "machine/console/key_codes.h"
#include "temp_drive.h"

namespace install {
namespace {

namespace key = machine::key;
namespace button = machine::button;
namespace headless = machine::headless;
using machine::MouseAction;

// One thing the user does: a key, a whole click, a move of the pointer, or half a
// click (a press or a release alone).
struct Step {
  enum Kind { kKey, kClick, kMove, kPress, kRelease } kind;
  machine::KeyWord key = 0;
  uint8_t button = 0;
  int column = 0;
  int row = 0;
};
Step Key(machine::KeyWord key) { return {Step::kKey, key}; }
Step Typed(char c) { return Key(key::CharacterKey(static_cast<uint8_t>(c))); }
Step Click(uint8_t pressed, int column, int row) { return {Step::kClick, 0, pressed, column, row}; }
Step Move(int column, int row) { return {Step::kMove, 0, 0, column, row}; }
Step Press(uint8_t pressed, int column, int row) { return {Step::kPress, 0, pressed, column, row}; }
Step Release(uint8_t released, int column, int row) { return {Step::kRelease, 0, released, column, row}; }

void Queue(const std::vector<Step>& steps) {
  for (const Step& step : steps) {
    switch (step.kind) {
      case Step::kKey: headless::QueueKey(step.key); break;
      case Step::kClick: headless::QueueMouse({step.button, step.column, step.row}); break;
      case Step::kMove: headless::QueueMouseReport(MouseAction::kMove, 0, step.column, step.row); break;
      case Step::kPress:
        headless::QueueMouseReport(MouseAction::kPress, step.button, step.column, step.row);
        break;
      case Step::kRelease:
        headless::QueueMouseReport(MouseAction::kRelease, step.button, step.column, step.row);
        break;
    }
  }
}

// The pointer's wanderings: over the field, the start screen, the corners and
// the pop-ups' items, as a hand moving to the mouse makes them.
std::vector<Step> Wander() {
  return {Move(40, 13), Move(60, 20), Move(1, 1), Move(80, 25), Move(37, 3), Move(10, 13),
          Move(40, 3),  Move(56, 17), Move(56, 18), Move(67, 11), Move(67, 12)};
}

std::vector<Step> Then(std::vector<Step> steps, const std::vector<Step>& more) {
  steps.insert(steps.end(), more.begin(), more.end());
  return steps;
}

// Typing C:\ in place of the offered path brings "Install in root directory?" (No
// first): its pop-up has "No " at (55..57, 17) and "Yes" at (55..57, 18), the
// question is at (24..49, 17).
const std::vector<Step> kRootQuestion = {Key(key::Function(5)), Typed('C'), Typed(':'), Typed('\\'),
                                         Key(key::kEnter)};
// Enter on the offered C:\TAPE, which exists, brings "Directory of this name already
// exists. Continue?" (Yes first): "Yes" at (66..68, 11), "No " at (66..68, 12).
const std::vector<Step> kExistsQuestion = {Key(key::kEnter)};

enum class Outcome {
  kTape,       // installs into C:\TAPE
  kRoot,       // installs into the root of C:
  kAborted,    // the operator's abort
};

class InstallerMouseTest : public install::testing::HeadlessScreen {
 protected:
  void TearDown() override {
    drive_.reset();
    HeadlessScreen::TearDown();
  }
  // A new console, drive C: and start screen for each case.
  void StartCase(bool tape_exists) {
    drive_.reset();
    HeadlessScreen::SetUp();
    drive_ = std::make_unique<install::testing::TempDrive>('C');
    if (tape_exists) drive_->MakeDirectory("TAPE");
    StartRun();
    ShowStartScreen();
  }
  std::unique_ptr<install::testing::TempDrive> drive_;
};

// Every case ends with Esc and a key for the abort message, which a case that
// already chose a path leaves unread.
TEST_F(InstallerMouseTest, WhatTheMouseDoesAtTheTargetPathAndItsQuestions) {
  const struct {
    const char* what;
    bool tape_exists;
    std::vector<Step> steps;
    Outcome outcome;
  } cases[] = {
      {"motion alone at the field", false, Wander(), Outcome::kAborted},
      {"motion alone at the field, then Enter", false, Then(Wander(), {Key(key::kEnter)}), Outcome::kTape},
      {"motion alone at the root question, then Enter takes No", false,
       Then(Then(kRootQuestion, Wander()), {Key(key::kEnter)}), Outcome::kAborted},
      {"click on No at the root question", false, Then(kRootQuestion, {Move(56, 17), Click(button::kLeft, 56, 17)}),
       Outcome::kAborted},
      {"click on Yes at the root question", false, Then(kRootQuestion, {Move(56, 18), Click(button::kLeft, 56, 18)}),
       Outcome::kRoot},
      {"click on the last cell of Yes", false, Then(kRootQuestion, {Click(button::kLeft, 57, 18)}), Outcome::kRoot},
      {"click on the pop-up's frame is Enter: No", false, Then(kRootQuestion, {Click(button::kLeft, 54, 18)}),
       Outcome::kAborted},
      {"click on the question is Enter: No", false, Then(kRootQuestion, {Click(button::kLeft, 30, 17)}),
       Outcome::kAborted},
      {"click on No at the exists question", true, Then(kExistsQuestion, {Click(button::kLeft, 67, 12)}),
       Outcome::kAborted},
      {"click elsewhere at the exists question is Enter: Yes", true,
       Then(kExistsQuestion, {Click(button::kLeft, 5, 22)}), Outcome::kTape},
      {"right button at the root question is Esc", false, Then(kRootQuestion, {Click(button::kRight, 56, 18)}),
       Outcome::kAborted},
      {"middle button at the root question is F1: nothing chosen, then Enter takes No", false,
       Then(kRootQuestion, {Click(button::kMiddle, 56, 18), Key(key::kEnter)}), Outcome::kAborted},
      {"left click at the field is Enter", false, {Click(button::kLeft, 10, 20)}, Outcome::kTape},
      {"right click at the field is Esc", false, {Click(button::kRight, 10, 20)}, Outcome::kAborted},
      {"middle click at the field is F1, which ends the edit", false, {Click(button::kMiddle, 10, 20)},
       Outcome::kTape},
      {"a release left over at the field", false, {Release(button::kLeft, 40, 13)}, Outcome::kAborted},
      {"a press never released at the field", false, {Press(button::kLeft, 40, 13)}, Outcome::kAborted},
      {"a press in the field released at the root question, then Enter takes No", false,
       Then(Then({Press(button::kLeft, 56, 18)}, kRootQuestion), {Release(button::kLeft, 56, 18), Key(key::kEnter)}),
       Outcome::kAborted},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    StartCase(c.tape_exists);
    Queue(Then(c.steps, {Key(key::kEscape), Typed('x')}));
    const bool accepted = AskTargetPath();
    const std::string target = RemoveSpaces(install::Run().target_path);
    switch (c.outcome) {
      case Outcome::kTape:
        EXPECT_TRUE(accepted);
        EXPECT_EQ(target, "C:\\TAPE");
        break;
      case Outcome::kRoot:
        EXPECT_TRUE(accepted);
        EXPECT_EQ(target, "C:\\");
        break;
      case Outcome::kAborted:
        EXPECT_FALSE(accepted);
        EXPECT_EQ(headless::PendingKeys(), 0u);
        if (!c.tape_exists) {
          EXPECT_FALSE(std::filesystem::exists(drive_->Host("TAPE")));
        }
        break;
    }
  }
}

// A pop-up of three items placed from the cursor at (20, 10): its frame at (23, 9),
// the items on rows 10 to 12, columns 24 to 28.
TEST_F(InstallerMouseTest, ALeftClickPicksTheItemUnderIt) {
  const struct {
    uint8_t button;
    int column, row;
    const char* chosen;
  } cases[] = {
      {button::kLeft, 24, 10, "1"}, {button::kLeft, 28, 11, "2"}, {button::kLeft, 26, 12, "3"},
      {button::kLeft, 23, 11, "1"},  // the frame: Enter on the current item
      {button::kLeft, 29, 12, "1"},  // the frame's right side
      {button::kLeft, 26, 13, "1"},  // the bottom line
      {button::kRight, 26, 12, "N"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.column << "," << c.row);
    HeadlessScreen::SetUp();
    machine::SetCursorPosition(20, 10);
    headless::QueueMouse({c.button, c.column, c.row});
    EXPECT_EQ(PickChoice("1|2|3", "Alpha|Beta|Gamma", 0x13), c.chosen);
  }
}

// The place of a click is forgotten once a key is typed: Enter then takes the
// current item, wherever the pointer was clicked before.
TEST_F(InstallerMouseTest, EnterAfterAClickTakesTheCurrentItem) {
  machine::SetCursorPosition(20, 10);
  headless::QueueMouse({button::kLeft, 26, 12});
  EXPECT_EQ(PickChoice("1|2|3", "Alpha|Beta|Gamma", 0x13), "3");
  headless::QueueKeys({key::kDown, key::kEnter});
  EXPECT_EQ(PickChoice("1|2|3", "Alpha|Beta|Gamma", 0x13), "2");
}

}  // namespace
}  // namespace install
