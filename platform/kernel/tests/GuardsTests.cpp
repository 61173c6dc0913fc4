// The kernel's owners: keys closed, blocks freed and unlocked when their scope ends, and handed
// over intact by Detach and by moves.
#include <pravane/kernel/Guards.h>

#include <testkit/TempFolderTest.h>
#include <win32/WinError.h>

#include <gtest/gtest.h>

#include <utility>

namespace {

// Each test copies the raw handle out of a guard, lets the guard end, move or let go, and then
// asks the system whether that handle is still good. For registry keys the question is itself a
// close through WasOpen, so a key found open is closed by the asking. Global memory is asked
// through its flags, size and lock count instead.
class RegKeyTest : public testkit::TempFolderTest {
protected:
    static HKEY OpenSettings()
    {
        // Creating a key that exists just opens it, so any test may call this first or again. The
        // caller owns the handle.
        HKEY key = nullptr;
        EXPECT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\GuardTest", 0, nullptr,
                      REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_SUCCESS);
        return key;
    }
    // Closing a key twice fails: the first close here tells whether a guard left the key open.
    static bool WasOpen(HKEY key) { return RegCloseKey(key) == ERROR_SUCCESS; }
};

TEST_F(RegKeyTest, ClosesTheKeyAtTheEndOfItsScope)
{
    HKEY raw = nullptr;
    {
        kernel::RegKey key;
        ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\GuardTest", 0, nullptr,
                      REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, key.Receive(), nullptr),
            ERROR_SUCCESS);
        // Copied out while the guard is alive, because the handle is checked after the guard is
        // gone.
        raw = key.Get();
        ASSERT_TRUE(key);
    }
    EXPECT_FALSE(WasOpen(raw));
}

TEST_F(RegKeyTest, ReceiveClosesTheKeyItReplaces)
{
    kernel::RegKey key(OpenSettings());
    const HKEY first = key.Get();
    ASSERT_EQ(
        RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\GuardTest", 0, KEY_READ, key.Receive()), ERROR_SUCCESS);
    // The values must differ for the next check to mean anything: with a reused value,
    // WasOpen(first) would close the new key and report the old one as open.
    EXPECT_NE(key.Get(), first);
    EXPECT_FALSE(WasOpen(first));
}

TEST_F(RegKeyTest, DetachAndMovesHandTheKeyOver)
{
    kernel::RegKey key(OpenSettings());
    const HKEY raw = key.Get();
    kernel::RegKey moved(std::move(key));
    EXPECT_FALSE(key);
    EXPECT_EQ(moved.Get(), raw);
    kernel::RegKey assigned;
    assigned = std::move(moved);
    EXPECT_EQ(assigned.Get(), raw);
    const HKEY detached = assigned.Detach();
    EXPECT_FALSE(assigned);
    // After Detach no guard closes the key, so this check is also its close.
    EXPECT_TRUE(WasOpen(detached));
}

TEST(GlobalMemoryGuards, FreeTheBlockUnlessDetached)
{
    HGLOBAL freed = nullptr;
    HGLOBAL kept = nullptr;
    {
        kernel::GlobalMemory block(GlobalAlloc(GMEM_MOVEABLE, 16));
        ASSERT_TRUE(block);
        freed = block.Get();
        kernel::GlobalMemory other(GlobalAlloc(GMEM_MOVEABLE, 16));
        kernel::GlobalMemory moved(std::move(other));
        // The block has passed from other to moved and out again, so neither destructor may free
        // it.
        kept = moved.Detach();
    }
    EXPECT_EQ(GlobalFlags(freed), UINT(GMEM_INVALID_HANDLE));
    EXPECT_EQ(GlobalSize(kept), SIZE_T(16));
    // Detached, so the test has to free it.
    GlobalFree(kept);
}

TEST(GlobalMemoryGuards, LockLastsForTheScope)
{
    kernel::GlobalMemory block(GlobalAlloc(GMEM_MOVEABLE, 4));
    {
        kernel::GlobalLockGuard lock(block.Get());
        ASSERT_TRUE(lock);
        lock.As<char>()[0] = 'x';
        EXPECT_EQ(GlobalFlags(block.Get()) & GMEM_LOCKCOUNT, 1u);
    }
    EXPECT_EQ(GlobalFlags(block.Get()) & GMEM_LOCKCOUNT, 0u);

    // A block that cannot be locked gives a null address and nothing to unlock.
    kernel::GlobalLockGuard none(nullptr);
    EXPECT_FALSE(none);
    EXPECT_EQ(none.Get(), nullptr);
}

} // namespace
