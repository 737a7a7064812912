/*
 * Runs RunMenu on menus built by MainMenu and SmallMenu and checks the chosen item, the exit code
 * and the picture. RunWithKeys queues the keys, calls RunMenu and returns its two outputs; unless
 * removal is asked for, the menu stays on screen, and the layout tests read it afterwards. Items
 * count from 1, and zero for the left column or top row asks for centring. Many expected positions
 * follow from the box size, so a change to a label, title or margin moves them.
 */
#include <string>
#include <vector>

#include "machine/console/key_codes.h"
#include "platform/menu.h"
#include "screen_fixture.h"

namespace platform {
namespace {

namespace key = machine::key;
using testing::AttrAt;
using testing::CharAt;
using testing::Text;

// The main menu of the catalog program, as its shell fills it.
MenuDefinition MainMenu(bool monochrome) {
  MenuDefinition menu;
  menu.Title() = "Tape Cataloger";
  menu.Subtitle() = "    Main Menu    ";
  const char* items[] = {"   Log New Files", "   Sort Directory", "   Add Descriptions", "   Browse",
                         "   Load Data File", "   Import BBS List", "   Exit"};
  // Items are numbered from 1 and the array from 0.
  for (int n = 1; n <= 7; ++n) menu.Item(n) = items[n - 1];
  menu.item_count = 7;
  menu.columns = 1;
  menu.hot_key_style = 1;
  // Zero centres the box across the screen, while the top row is fixed at 3.
  menu.left_column = 0;
  menu.top_row = 3;
  menu.frame_style = 5;
  // The colours combine as foreground + 16 * background. In colour the bar is 14 on 4, 0x4E, items
  // are 7 on 1, 0x17, and the frame is 11 on 1, 0x1B; in monochrome these become 0x0F, 0x70 and
  // 0x7F.
  menu.highlight_fg = monochrome ? 15 : 14;
  menu.highlight_bg = monochrome ? 0 : 4;
  menu.item_fg = monochrome ? 0 : 7;
  menu.menu_bg = monochrome ? 7 : 1;
  menu.frame_fg = monochrome ? 15 : 11;
  menu.left_margin = 5;
  menu.allow_escape = 0;
  return menu;
}

// Four short items, white on blue, highlight yellow on red, frame light cyan.
MenuDefinition SmallMenu(uint8_t hot_key_style = 0, uint8_t frame_style = 1) {
  // Columns, position, left margin and allow_escape are not set here; tests that need particular
  // values assign them to the returned menu.
  MenuDefinition menu;
  menu.Title() = "Pick";
  for (int n = 1; n <= 4; ++n) menu.Item(n) = "Item " + std::to_string(n);
  menu.item_count = 4;
  menu.hot_key_style = hot_key_style;
  menu.frame_style = frame_style;
  menu.highlight_fg = 14;
  menu.highlight_bg = 4;
  menu.item_fg = 15;
  menu.menu_bg = 1;
  menu.frame_fg = 11;
  return menu;
}

// What RunMenu hands back through its reference arguments: the item the bar was on, and 0 when it
// was chosen or 1 when Escape left the menu.
struct Result {
  uint16_t choice;
  uint8_t exit_code;
};

// The last key has to end the menu, as a choice or an allowed Escape, or the queue runs dry and
// KeysExhausted is thrown.
Result RunWithKeys(const MenuDefinition& menu, std::vector<machine::KeyWord> keys, uint16_t start = 1,
           bool remove = false) {
  for (machine::KeyWord k : keys) machine::headless::QueueKey(k);
  // 99 is neither of the exit codes the tests expect, so it shows when RunMenu leaves the code
  // unset.
  Result result{start, 99};
  RunMenu(menu, remove, result.choice, result.exit_code);
  return result;
}

// Column of the first cell of a row holding text, 0 when the row does not hold it.
int ColumnOf(int row, const std::string& text) {
  // find counts from 0 and columns from 1. Adding 1 also frees 0 to mean that the text is not
  // there.
  const std::size_t at = machine::headless::RowText(row).find(text);
  return at == std::string::npos ? 0 : static_cast<int>(at) + 1;
}

class Menu : public testing::ColourScreen {};

TEST_F(Menu, MainMenuOnAColourScreen) {
  RunWithKeys(MainMenu(false), {key::kEnter});
  // A box of 29 columns centred from column 26, rows 3 to 14, its shadow to the left
  // and below.
  for (int x : {26, 40, 54}) {
    EXPECT_EQ(CharAt(x, 3), 0xDF) << x;
    EXPECT_EQ(AttrAt(x, 3), 0x1B) << x;
  }
  EXPECT_EQ(CharAt(25, 3), ' ');
  EXPECT_EQ(CharAt(55, 3), ' ');
  // The title is centred in the 27 cells inside the frame: 27 + (27 - 14) / 2 = 33.
  EXPECT_EQ(ColumnOf(4, "Tape Cataloger"), 33);
  EXPECT_EQ(AttrAt(33, 4), 0x1E);
  // The subtitle's own blanks count in the centring. Its 17 characters start in column 32, and the
  // words four cells later.
  EXPECT_EQ(ColumnOf(5, "Main Menu"), 36);
  EXPECT_EQ(AttrAt(36, 5), 0x1E);
  EXPECT_EQ(CharAt(27, 6), 0xC4);
  EXPECT_EQ(CharAt(53, 6), 0xC4);
  EXPECT_EQ(AttrAt(40, 6), 0x1B);
  // The width comes from 5 cells of margin, 2 for the digit and a blank, 19 for the longest item
  // and 1 blank at the end, 27 in all. The frame makes it 29.
  EXPECT_EQ(Text(27, 7, 27), "     1    Log New Files    ");
  EXPECT_EQ(Text(27, 13, 15), "     7    Exit ");
  for (int x : {27, 40, 53}) EXPECT_EQ(AttrAt(x, 7), 0x4E) << x;  // the bar over item 1
  EXPECT_EQ(AttrAt(27, 8), 0x17);
  EXPECT_EQ(AttrAt(54, 8), 0x17);
  EXPECT_EQ(Text(26, 14, 29), std::string(29, ' '));
  EXPECT_EQ(AttrAt(40, 14), 0x17);
  // The shadow is the box moved two columns left and one row down, so it shows in columns 24 and
  // 25 from row 4 and in row 15 from column 24 to 52. The cells at (53, 15) and (24, 3) lie just
  // outside it.
  EXPECT_EQ(AttrAt(24, 4), 0x08);
  EXPECT_EQ(AttrAt(25, 15), 0x08);
  EXPECT_EQ(AttrAt(52, 15), 0x08);
  EXPECT_EQ(AttrAt(53, 15), 0x07);
  EXPECT_EQ(AttrAt(24, 3), 0x07);
}

TEST_F(Menu, MainMenuOnAMonochromeScreen) {
  testing::StartScreen(7);
  RunWithKeys(MainMenu(true), {key::kDown, key::kEnter});
  EXPECT_EQ(AttrAt(40, 3), 0x7F);
  EXPECT_EQ(AttrAt(33, 4), 0x7F);
  EXPECT_EQ(AttrAt(40, 7), 0x70);
  EXPECT_EQ(Text(27, 8, 19), "     2    Sort Dire");
  EXPECT_EQ(AttrAt(40, 8), 0x0F);
  EXPECT_EQ(AttrAt(24, 4), 0x00);  // the shadow
}

TEST_F(Menu, MainMenuEscapeGoesToExitAndSevenChoosesAtOnce) {
  // Escape is not allowed to leave here, so it moves the bar to the last item, and Enter then
  // chooses that.
  EXPECT_EQ(RunWithKeys(MainMenu(false), {key::kEscape, key::kEnter}).choice, 7);
  EXPECT_EQ(AttrAt(40, 13), 0x4E);
  EXPECT_EQ(AttrAt(40, 7), 0x17);
  testing::StartScreen();
  // No Enter is queued: the digit moves the bar and chooses in one step.
  const Result seven = RunWithKeys(MainMenu(false), {key::CharacterKey('7')});
  EXPECT_EQ(seven.choice, 7);
  EXPECT_EQ(seven.exit_code, 0);
}

TEST_F(Menu, HotKeysOfEachStyle) {
  // Style 0 has no hot keys, 1 uses digits, 2 letters in either case and 3 function keys. A key of
  // another style, or one past the fourth item, is passed over, so those cases need an Enter and
  // end on item 1.
  struct Case {
    uint8_t style;
    std::vector<machine::KeyWord> keys;
    std::string label_of_item_1;
    uint16_t choice;
  } cases[] = {
      {0, {key::CharacterKey('3'), key::kEnter}, "Item 1", 1},
      {1, {key::CharacterKey('3')}, "1 Item 1", 3},
      {1, {key::CharacterKey('9'), key::kEnter}, "1 Item 1", 1},  // no ninth item
      {2, {key::CharacterKey('c')}, "A Item 1", 3},
      {2, {key::CharacterKey('D')}, "A Item 1", 4},
      {2, {key::CharacterKey('1'), key::kEnter}, "A Item 1", 1},
      {3, {key::Function(2)}, "F1  Item 1", 2},
      {3, {key::Function(5), key::kEnter}, "F1  Item 1", 1},
  };
  for (const auto& c : cases) {
    testing::StartScreen();
    const Result result = RunWithKeys(SmallMenu(c.style), c.keys);
    SCOPED_TRACE(int(c.style));
    EXPECT_EQ(result.choice, c.choice);
    EXPECT_EQ(result.exit_code, 0);
    // Frame, title and dividing line take rows 9 to 11, which puts item 1 on row 12.
    EXPECT_NE(ColumnOf(12, c.label_of_item_1), 0);  // the box is centred on rows 9 to 16
  }
}

TEST_F(Menu, EscapeLeavesOnlyWhenAllowed) {
  MenuDefinition menu = SmallMenu();
  menu.allow_escape = 1;
  const Result left = RunWithKeys(menu, {key::kEscape}, 2);
  EXPECT_EQ(left.exit_code, 1);
  // Escape reports the item the bar was on, here the start item.
  EXPECT_EQ(left.choice, 2);

  testing::StartScreen();
  menu.allow_escape = 0;
  const Result stayed = RunWithKeys(menu, {key::kEscape, key::kEnter}, 2);
  EXPECT_EQ(stayed.exit_code, 0);
  EXPECT_EQ(stayed.choice, 4);
}

TEST_F(Menu, MovingTheHighlight) {
  // A start outside 1 to 4 becomes 1. Moves wrap at both ends: five Downs from 1 pass 2, 3, 4 and
  // 1 and stop at 2. The loop adds the closing Enter.
  struct Case {
    uint16_t start;
    std::vector<machine::KeyWord> keys;
    uint16_t choice;
  } cases[] = {
      {0, {}, 1},  {9, {}, 1},  {3, {}, 3},
      {1, {key::kDown}, 2},     {1, {key::kSpace}, 2},    {1, {key::kRight}, 2},
      {4, {key::kDown}, 1},     {1, {key::kUp}, 4},       {1, {key::kLeft}, 4},
      {3, {key::kUp}, 2},       {3, {key::kHome}, 1},     {2, {key::kEnd}, 4},
      {1, {key::kDown, key::kDown, key::kDown, key::kDown, key::kDown}, 2},
  };
  for (const auto& c : cases) {
    testing::StartScreen();
    std::vector<machine::KeyWord> keys = c.keys;
    keys.push_back(key::kEnter);
    EXPECT_EQ(RunWithKeys(SmallMenu(), keys, c.start).choice, c.choice) << "from " << c.start;
  }
}

TEST_F(Menu, RemoveBringsTheScreenBackOtherwiseTheMenuStays) {
  testing::FillPattern();
  MoveCursor(3, 4);
  ShowCursor();
  const machine::VideoMemory before = machine::Video();
  // Style 6 has a shadow, so cells outside the box have to be restored as well.
  RunWithKeys(SmallMenu(0, 6), {key::kEnter}, 1, true);
  EXPECT_EQ(machine::Video(), before);

  RunWithKeys(SmallMenu(0, 6), {key::kDown, key::kEnter}, 1, false);
  EXPECT_NE(ColumnOf(13, "Item 2"), 0);
  EXPECT_EQ(AttrAt(ColumnOf(13, "Item 2"), 13), 0x4E);  // left drawn as chosen
  EXPECT_EQ(machine::GetCursorShape(), machine::CursorShape::kNormal);
}

TEST_F(Menu, FrameStylesAndShadows) {
  // Styles 6 to 9 repeat the corners and dividers of 1 to 4 and add a shadow. Style 5 has a shadow
  // too, but a blank where the divider meets the edge.
  struct Case {
    uint8_t style;
    uint8_t top_left, divider_left;
    bool shadow;
  } cases[] = {
      {1, 0xDA, 0xC3, false}, {2, 0xC9, 0xCC, false}, {3, 0xD6, 0xC7, false}, {4, 0xD5, 0xC6, false},
      {5, 0xDF, ' ', true},   {6, 0xDA, 0xC3, true},  {7, 0xC9, 0xCC, true},  {8, 0xD6, 0xC7, true},
      {9, 0xD5, 0xC6, true},
  };
  for (const auto& c : cases) {
    testing::StartScreen();
    MenuDefinition menu = SmallMenu(0, c.style);
    menu.left_column = 10;
    menu.top_row = 2;
    RunWithKeys(menu, {key::kEnter});
    SCOPED_TRACE(int(c.style));
    EXPECT_EQ(CharAt(10, 2), c.top_left);
    EXPECT_EQ(CharAt(10, 4), c.divider_left);  // the line under the title
    EXPECT_EQ(AttrAt(10, 2), 0x1B);
    EXPECT_EQ(Text(12, 5, 6), "Item 1");
    // The box starts in column 10 and covers rows 2 to 9, so a shadow reaches columns 8 and 9
    // beside it and row 10 below. Without one these cells keep the start colour.
    EXPECT_EQ(AttrAt(9, 3), c.shadow ? 0x08 : 0x07);
    EXPECT_EQ(AttrAt(8, 10), c.shadow ? 0x08 : 0x07);
    EXPECT_EQ(AttrAt(10, 10), c.shadow ? 0x08 : 0x07);
  }
}

TEST_F(Menu, CentresWhereLeftColumnAndTopRowAreZero) {
  MenuDefinition menu = SmallMenu(0, 1);
  // The title's 20 characters with a blank and a frame cell on either side make 24 columns,
  // centred on 29 to 52.
  menu.Title() = std::string(20, 'T');  // box 24 wide, 8 high
  RunWithKeys(menu, {key::kEnter});
  EXPECT_EQ(CharAt(29, 9), 0xDA);
  EXPECT_EQ(CharAt(52, 16), 0xD9);
  EXPECT_EQ(AttrAt(31, 12), 0x4E);  // the bar spans the widened box
  EXPECT_EQ(AttrAt(51, 12), 0x4E);
}

TEST_F(Menu, LeftMarginPutsBlanksBeforeTheLabel) {
  MenuDefinition menu = SmallMenu(1, 1);
  menu.left_column = 1;
  menu.top_row = 1;
  menu.left_margin = 3;
  RunWithKeys(menu, {key::kEnter});
  // Inside the frame come three blanks of margin, then the hot key, a blank, the label and a
  // closing blank.
  EXPECT_EQ(Text(2, 4, 12), "   1 Item 1 ");
}

TEST_F(Menu, ColumnsRunDownwardsFirst) {
  MenuDefinition menu = SmallMenu(0, 1);
  // With neither title nor subtitle there is no heading and no dividing line, so the items start
  // on row 2, right under the frame.
  menu.Title() = "";
  menu.item_count = 5;
  menu.Item(5) = "Item 5";
  menu.columns = 2;
  menu.left_column = 1;
  menu.top_row = 1;
  RunWithKeys(menu, {key::kRight, key::kRight, key::kRight, key::kEnter});
  // Cells 8 wide: items 1 to 3 in column 2, items 4 and 5 from column 10.
  EXPECT_EQ(Text(2, 2, 16), " Item 1  Item 4 ");
  EXPECT_EQ(Text(2, 4, 16), " Item 3         ");
  // The three Rights end on item 4. Five items in two columns need three rows, so item 4 heads the
  // second column.
  EXPECT_EQ(AttrAt(10, 2), 0x4E);
  EXPECT_EQ(CharAt(18, 1), 0xBF);
}

TEST_F(Menu, AClickOnAnItemChoosesIt) {
  MenuDefinition menu = SmallMenu(0, 1);
  menu.left_column = 10;
  menu.top_row = 2;
  machine::headless::QueueMouse({machine::button::kLeft, 40, 20});  // outside: nothing
  // Items start on row 5, below the frame, title and dividing line, so row 7 is item 3. The click
  // chooses it without Enter.
  machine::headless::QueueMouse({machine::button::kLeft, 14, 7});
  uint16_t choice = 1;
  uint8_t exit_code = 9;
  RunMenu(menu, false, choice, exit_code);
  EXPECT_EQ(choice, 3);
  EXPECT_EQ(exit_code, 0);
}

}  // namespace
}  // namespace platform
