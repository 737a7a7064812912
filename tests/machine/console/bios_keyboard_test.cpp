#include <gtest/gtest.h>

#include "machine/console/headless.h"
#include "machine/console/input_queue.h"
#include "machine/console/key_codes.h"
#include "machine/console/keyboard.h"
#include "machine/console/session.h"

namespace machine {
namespace {

uint16_t BiosWord(uint16_t offset) {
  return static_cast<uint16_t>(PeekBiosData(offset) | PeekBiosData(offset + 1) << 8);
}

class BiosKeyboard : public testing::Test {
 protected:
  void SetUp() override { StartHeadless(); }
};

TEST_F(BiosKeyboard, StartsEmptyWithHeadAndTailAtTheRingStart) {
  EXPECT_EQ(BiosWord(0x1A), 0x1E);
  EXPECT_EQ(BiosWord(0x1C), 0x1E);
  EXPECT_FALSE(KeyWaiting());
  EXPECT_EQ(PeekKey(), 0);
}

TEST_F(BiosKeyboard, RawPokesQueueAKeyAsTheBiosTakesIt) {
  PokeBiosData(0x1A, 0x1E);
  PokeBiosData(0x1C, 0x20);
  PokeBiosData(0x1E, 0x0D);
  PokeBiosData(0x1F, 0x00);
  ASSERT_TRUE(KeyWaiting());
  EXPECT_EQ(PeekKey(), MakeKey(0, 13));
  EXPECT_EQ(ReadKey(), MakeKey(0, 13));
  EXPECT_FALSE(KeyWaiting());
  EXPECT_EQ(BiosWord(0x1A), 0x20);
}

TEST_F(BiosKeyboard, StuffedKeysLandInTheRingAndWrapAround) {
  PokeBiosData(0x1A, 0x3A);  // head and tail near the end of the ring
  PokeBiosData(0x1C, 0x3A);
  for (KeyWord key : {key::kUp, key::kDown, key::kEnter}) ASSERT_TRUE(StuffKey(key));
  EXPECT_EQ(BiosWord(0x3A), key::kUp);
  EXPECT_EQ(BiosWord(0x3C), key::kDown);
  EXPECT_EQ(BiosWord(0x1E), key::kEnter);
  EXPECT_EQ(BiosWord(0x1C), 0x20);
  EXPECT_EQ(TakeBufferedKeys(), (std::vector<KeyWord>{key::kUp, key::kDown, key::kEnter}));
  EXPECT_EQ(BiosWord(0x1A), 0x20);
}

TEST_F(BiosKeyboard, HoldsFifteenKeysAndKeepsTheRestOfAPasteWaiting) {
  for (int i = 0; i < 15; ++i) ASSERT_TRUE(StuffKey(key::CharacterKey('a')));
  EXPECT_FALSE(StuffKey(key::kEnter));
  EXPECT_EQ(TakeBufferedKeys().size(), 15u);

  std::vector<KeyWord> typed;
  for (int i = 0; i < 40; ++i) {
    typed.push_back(key::CharacterKey(static_cast<uint8_t>('A' + i % 26)));
    QueueInput(InputEvent{false, typed.back(), 0, {}});
  }
  EXPECT_TRUE(KeyWaiting());
  EXPECT_EQ((BiosWord(0x1C) - BiosWord(0x1A) + 32) % 32, 30);  // full ring, nothing lost
  EXPECT_EQ(ReadKey(), typed[0]);
  EXPECT_EQ(TakeBufferedKeys(), std::vector<KeyWord>(typed.begin() + 1, typed.end()));
}

TEST_F(BiosKeyboard, DiscardDropsTerminalInputButNotTheRing) {
  StuffKey(key::kEnter);
  PokeBiosData(0x1C, 0x20);
  QueueInput(InputEvent{false, key::kEscape, 0, {}});
  for (int i = 0; i < 20; ++i) StuffKey(key::kTab);  // fills the ring, Esc stays queued
  DiscardPendingInput();
  const std::vector<KeyWord> keys = TakeBufferedKeys();
  ASSERT_FALSE(keys.empty());
  EXPECT_EQ(keys.front(), key::kEnter);
  EXPECT_EQ(std::count(keys.begin(), keys.end(), key::kEscape), 0);
}

TEST_F(BiosKeyboard, AHeadOutsideTheRingReadsAsEmpty) {
  PokeBiosData(0x1A, 0x41);
  EXPECT_FALSE(KeyWaiting());
  EXPECT_TRUE(StuffKey(key::kEnter));
  EXPECT_EQ(ReadKey(), key::kEnter);
}

TEST_F(BiosKeyboard, ShiftFlagsFollowTheKeysTakenIn) {
  PokeBiosData(0x17, 0x20);  // NumLock, as a program may set it
  QueueInput(InputEvent{false, key::kCtrlLeft, shift::kCtrl, {}});
  EXPECT_EQ(ReadKey(), key::kCtrlLeft);
  EXPECT_EQ(ShiftFlags(), 0x20 | shift::kCtrl);
  QueueInput(InputEvent{false, key::kEnter, 0, {}});
  ReadKey();
  EXPECT_EQ(ShiftFlags(), 0x20);
  EXPECT_TRUE(EnhancedKeyboard());
}

}  // namespace
}  // namespace machine
