// Headless, a child run looks only for the hot key among the scripted keys.
#include <gtest/gtest.h>

#include "child_fixture.h"
#include "machine/console/headless.h"
#include "machine/console/key_codes.h"
#include "machine/console/keyboard.h"
#include "machine/process/child.h"

namespace machine {
namespace {

using ScriptedKeysTest = ChildTest;

// A key meant for the program after the child must neither be typed into the next
// child nor wait in the BIOS buffer, where the next child would get it first.
TEST_F(ScriptedKeysTest, KeysBeforeTheHotKeyStayInTheScript) {
  headless::QueueKeys({key::kEnter, key::kAltH});
  ChildOutcome outcome = RunChild(DosTestChild(), {"exit", "0"}, HotKey{shift::kAlt, 35});
  EXPECT_FALSE(outcome.interrupted);
  EXPECT_EQ(PeekBiosData(0x1A), PeekBiosData(0x1C));  // the BIOS buffer is empty
  EXPECT_EQ(headless::PendingKeys(), 2u);
  EXPECT_FALSE(headless::TakeScriptedKey(key::kAltH));
  EXPECT_TRUE(headless::TakeScriptedKey(key::kEnter));
  EXPECT_TRUE(headless::TakeScriptedKey(key::kAltH));
}

TEST_F(ScriptedKeysTest, TakeScriptedKeyTakesOnlyTheNextKeyAndOnlyFromTheScript) {
  headless::QueueKeys({key::kEnter, key::kAltH});
  EXPECT_FALSE(headless::TakeScriptedKey(key::kAltH));
  EXPECT_EQ(headless::PendingKeys(), 2u);
  ASSERT_TRUE(StuffKey(key::kAltH));  // a key in the BIOS buffer comes first
  EXPECT_FALSE(headless::TakeScriptedKey(key::kEnter));
  EXPECT_EQ(TakeBufferedKeys(), std::vector<KeyWord>{key::kAltH});
  EXPECT_TRUE(headless::TakeScriptedKey(key::kEnter));
  EXPECT_TRUE(headless::TakeScriptedKey(key::kAltH));
  EXPECT_EQ(headless::PendingKeys(), 0u);
}

}  // namespace
}  // namespace machine
