// Keyboard state: asynchronous presses remembered until queried, toggles, left/right keys.
#include <win32/Keyboard.h>

#include <platform/KeyState.h>
#include <testkit/Keyboard.h>

#include <gtest/gtest.h>

namespace {

class KeyboardTest : public testing::Test {
protected:
    void SetUp() override { testkit::ResetKeyboard(); }
    void TearDown() override { testkit::ResetKeyboard(); }
};

TEST_F(KeyboardTest, AsyncPressIsReportedOnceAfterRelease)
{
    EXPECT_EQ(GetAsyncKeyState(VK_ESCAPE), 0);
    testkit::SetAsyncKeyDown(VK_ESCAPE, true);
    EXPECT_EQ(static_cast<WORD>(GetAsyncKeyState(VK_ESCAPE)), 0x8001);
    EXPECT_EQ(static_cast<WORD>(GetAsyncKeyState(VK_ESCAPE)), 0x8000); // still down, press reported
    testkit::SetAsyncKeyDown(VK_ESCAPE, false);
    EXPECT_EQ(GetAsyncKeyState(VK_ESCAPE), 0);

    // A press and release between two queries still shows once in the low bit.
    testkit::SetAsyncKeyDown(VK_ESCAPE, true);
    testkit::SetAsyncKeyDown(VK_ESCAPE, false);
    EXPECT_EQ(GetAsyncKeyState(VK_ESCAPE), 1);
    EXPECT_EQ(GetAsyncKeyState(VK_ESCAPE), 0);
}

TEST_F(KeyboardTest, SidedKeysMoveTheGenericKey)
{
    testkit::SetAsyncKeyDown(VK_RCONTROL, true);
    EXPECT_LT(GetAsyncKeyState(VK_CONTROL), 0);
    EXPECT_LT(GetAsyncKeyState(VK_RCONTROL), 0);
    EXPECT_EQ(GetAsyncKeyState(VK_LCONTROL), 0);
}

TEST_F(KeyboardTest, SyncStateTogglesOnEachPress)
{
    user::SetSyncKey(VK_CAPITAL, true);
    EXPECT_EQ(static_cast<WORD>(GetKeyState(VK_CAPITAL)), 0x8001);
    user::SetSyncKey(VK_CAPITAL, false);
    EXPECT_EQ(GetKeyState(VK_CAPITAL), 1);
    user::SetSyncKey(VK_CAPITAL, true);
    user::SetSyncKey(VK_CAPITAL, false);
    EXPECT_EQ(GetKeyState(VK_CAPITAL), 0);
    // The queue's state is apart from the asynchronous one.
    EXPECT_EQ(GetAsyncKeyState(VK_CAPITAL), 0);
}

TEST_F(KeyboardTest, OutOfRangeKeysAreUp)
{
    for (int vk : { -1, 0, 256, 100000 }) {
        SCOPED_TRACE(vk);
        testkit::SetAsyncKeyDown(vk, true);
        EXPECT_EQ(GetAsyncKeyState(vk), 0);
        EXPECT_EQ(GetKeyState(vk), 0);
    }
}

} // namespace
