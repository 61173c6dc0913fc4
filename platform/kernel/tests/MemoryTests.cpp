// Global and local memory: exact sizes, lock counts, reallocation, stale handles, failures.
#include <pravane/kernel/Faults.h>
#include <pravane/kernel/GlobalBlocks.h>
#include <platform/HandleTable.h>
#include <platform/MemoryStatus.h>
#include <win32/Memory.h>
#include <win32/WinError.h>

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Each test drives the Win32 memory calls through a block's life: allocate, lock to get an
// address, check the contents, unlock, resize or free. The handle is what stays the same
// throughout, while the address behind it may change when a block is resized, so tests lock again
// after a resize. Where a call reports failure only through the last error, the test sets that to
// a known value first. Injected faults and the configured memory figures are state outside the
// blocks, set and used within a single test.
DWORD ValueOf(HANDLE h)
{
    return static_cast<DWORD>(reinterpret_cast<uintptr_t>(h));
}

// True for n == 0, which lets the empty GHND block pass the same check as the others.
bool AllBytesAre(const void* p, size_t n, unsigned char value)
{
    const auto* bytes = static_cast<const unsigned char*>(p);
    for (size_t i = 0; i < n; ++i)
        if (bytes[i] != value)
            return false;
    return true;
}

TEST(GlobalMemory, AllocatesTypedHandlesWithExactSizes)
{
    struct Case {
        UINT flags;
        SIZE_T bytes;
    };
    constexpr Case kCases[] = {
        { GMEM_FIXED, 1 },
        { GHND, 13 },
        { GPTR, 4096 },
        { GMEM_MOVEABLE | GMEM_DDESHARE, 777 },
        { GMEM_MOVEABLE | GMEM_SHARE | GMEM_ZEROINIT, 3 },
        { GHND, 0 },
    };
    static_assert((GMEM_MOVEABLE | GMEM_DDESHARE) == 0x2002);
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << "flags " << c.flags << " bytes " << c.bytes);
        HGLOBAL h = GlobalAlloc(c.flags, c.bytes);
        ASSERT_NE(h, nullptr);
        // Handles must fit in 32 bits, or ValueOf would cut them short and look up something else.
        EXPECT_LE(reinterpret_cast<uintptr_t>(h), 0xFFFFFFFFu);
        EXPECT_EQ(kernel::KindOfHandle(ValueOf(h)), kernel::HandleKind::Global);
        // The size is the one asked for, not rounded up: 13 stays 13. A block of 0 bytes still has
        // a handle and an address that is not null.
        EXPECT_EQ(GlobalSize(h), c.bytes);
        void* p = GlobalLock(h);
        ASSERT_NE(p, nullptr);
        if (c.flags & GMEM_ZEROINIT) {
            EXPECT_TRUE(AllBytesAre(p, c.bytes, 0));
        }
        // The way back from address to handle must work for fixed blocks as well as moveable ones.
        EXPECT_EQ(GlobalHandle(p), h);
        GlobalUnlock(h);
        EXPECT_EQ(GlobalFree(h), nullptr);
    }
}

TEST(GlobalMemory, CountsLocksOfMoveableBlocks)
{
    HGLOBAL h = GlobalAlloc(GHND, 16);
    void* first = GlobalLock(h);
    EXPECT_EQ(GlobalLock(h), first);
    EXPECT_EQ(GlobalFlags(h) & GMEM_LOCKCOUNT, 2u);
    // Two locks are held. The first unlock leaves one, so it answers TRUE.
    EXPECT_TRUE(GlobalUnlock(h));
    // A marker value. The last unlock answers FALSE although it worked, and only NO_ERROR tells
    // that apart from a failure, so the call has to overwrite what was here.
    SetLastError(ERROR_INVALID_DATA);
    EXPECT_FALSE(GlobalUnlock(h));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(NO_ERROR));
    // One unlock too many also answers FALSE, this time with ERROR_NOT_LOCKED.
    EXPECT_FALSE(GlobalUnlock(h));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_LOCKED));
    EXPECT_EQ(GlobalFlags(h), 0u);
    GlobalFree(h);

    // Fixed blocks keep a lock count of 0, so "unlock until 0" loops end at once.
    HGLOBAL fixed = GlobalAlloc(GMEM_FIXED, 8);
    ASSERT_NE(GlobalLock(fixed), nullptr);
    EXPECT_EQ(GlobalFlags(fixed) & GMEM_LOCKCOUNT, 0u);
    EXPECT_FALSE(GlobalUnlock(fixed));
    GlobalFree(fixed);
}

TEST(GlobalMemory, BlockBytesAreWhatLockAndSizeGiveAndLeaveNoLock)
{
    for (const UINT flags : { UINT(GHND), UINT(GPTR) }) {
        SCOPED_TRACE(testing::Message() << "flags " << flags);
        HGLOBAL h = GlobalAlloc(flags, 24);
        const std::span<std::byte> bytes = kernel::GlobalBlockBytes(h);
        EXPECT_EQ(bytes.size(), 24u);
        // The span outlives the lock the helper took, so it is only of use if the block is still
        // at the address a new lock gives.
        EXPECT_EQ(bytes.data(), GlobalLock(h));
        GlobalUnlock(h);
        EXPECT_EQ(GlobalFlags(h) & GMEM_LOCKCOUNT, 0u);
        GlobalFree(h);

        // Cleared so that the error seen next comes from asking for the bytes of the freed handle.
        SetLastError(NO_ERROR);
        EXPECT_TRUE(kernel::GlobalBlockBytes(h).empty());
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    }
    EXPECT_TRUE(kernel::GlobalBlockBytes(nullptr).empty());
}

TEST(GlobalMemory, ReAllocKeepsContentAndHandle)
{
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, 4);
    std::memcpy(GlobalLock(h), "abcd", 4);
    // Unlocked before resizing: a locked block that has to move is refused unless GMEM_MOVEABLE is
    // passed.
    GlobalUnlock(h);

    // GMEM_ZEROINIT clears only the added bytes, 4 to 99999; the first four keep their content.
    ASSERT_EQ(GlobalReAlloc(h, 100000, GMEM_ZEROINIT), h);
    EXPECT_EQ(GlobalSize(h), 100000u);
    const char* p = static_cast<const char*>(GlobalLock(h));
    EXPECT_EQ(std::memcmp(p, "abcd", 4), 0);
    EXPECT_TRUE(AllBytesAre(p + 4, 100000 - 4, 0));
    GlobalUnlock(h);

    ASSERT_EQ(GlobalReAlloc(h, 3, 0), h);
    EXPECT_EQ(GlobalSize(h), 3u);
    EXPECT_EQ(std::memcmp(GlobalLock(h), "abc", 3), 0);
    GlobalUnlock(h);
    GlobalFree(h);
}

// Blocks of whole pictures and files come from the system's pages rather than the heap: they
// are zero, writable to their last byte, and keep their bytes when they grow across the size
// where that starts or shrink below it.
TEST(GlobalMemory, LargeBlocksAreZeroAndKeepTheirBytesWhenResized)
{
    // One byte below 2 MiB, exactly 2 MiB, one byte above, and a size well beyond.
    constexpr SIZE_T kSizes[] = { (2u << 20) - 1, 2u << 20, (2u << 20) + 1, 5u << 20 };
    for (const SIZE_T size : kSizes) {
        HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, size);
        ASSERT_NE(h, nullptr) << size;
        auto* p = static_cast<unsigned char*>(GlobalLock(h));
        // The allocation did not ask for GMEM_ZEROINIT.
        EXPECT_TRUE(AllBytesAre(p, size, 0)) << size;
        p[0] = 'a';
        p[size - 1] = 'z';
        GlobalUnlock(h);

        // Doubling takes the first size from 2097151 to 4194302, across the 2 MiB mark; the larger
        // ones start at or above it.
        ASSERT_EQ(GlobalReAlloc(h, size * 2, GMEM_MOVEABLE | GMEM_ZEROINIT), h) << size;
        p = static_cast<unsigned char*>(GlobalLock(h));
        EXPECT_EQ(p[0], 'a');
        EXPECT_EQ(p[size - 1], 'z');
        EXPECT_TRUE(AllBytesAre(p + size, size, 0)) << size;
        GlobalUnlock(h);
        // Down to 1000 bytes, so every size ends far below the mark and its first byte has to
        // survive the change.
        ASSERT_EQ(GlobalReAlloc(h, 1000, 0), h);
        EXPECT_EQ(static_cast<const unsigned char*>(GlobalLock(h))[0], 'a');
        GlobalUnlock(h);
        EXPECT_EQ(GlobalFree(h), nullptr);
    }
}

TEST(GlobalMemory, LockedOrFixedBlocksMoveOnlyWhenAllowed)
{
    for (UINT flags : { UINT { GMEM_FIXED }, UINT { GMEM_MOVEABLE } }) {
        SCOPED_TRACE(testing::Message() << "flags " << flags);
        HGLOBAL h = GlobalAlloc(flags, 4);
        // The moveable block stays locked from here on, which makes it as unwilling to move as the
        // fixed one.
        char* p = static_cast<char*>(GlobalLock(h));
        std::memcpy(p, "wxyz", 4);
        // Growing 4 bytes to 1 MiB in place is refused, and the block is left as it was.
        EXPECT_EQ(GlobalReAlloc(h, 1 << 20, 0), nullptr);
        EXPECT_EQ(GlobalSize(h), 4u);
        EXPECT_EQ(std::memcmp(p, "wxyz", 4), 0); // the caller's address still holds the block

        // GMEM_MOVEABLE lets even a locked or fixed block move. The handle stays, but p is dead
        // from here and the new address has to come from another lock.
        ASSERT_EQ(GlobalReAlloc(h, 1 << 20, GMEM_MOVEABLE), h);
        char* moved = static_cast<char*>(GlobalLock(h));
        EXPECT_EQ(std::memcmp(moved, "wxyz", 4), 0);
        EXPECT_EQ(GlobalHandle(moved), h);
        EXPECT_NE(moved, p);
        EXPECT_EQ(GlobalHandle(p), nullptr); // the old address no longer names the block
        GlobalFree(h);
    }
}

TEST(GlobalMemory, ModifyChangesFlagsOnly)
{
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, 10);
    // With GMEM_MODIFY the size argument is ignored, so the 0 does not shrink the block.
    EXPECT_EQ(GlobalReAlloc(h, 0, GMEM_MODIFY | GMEM_DISCARDABLE), h);
    EXPECT_EQ(GlobalFlags(h), static_cast<UINT>(GMEM_DISCARDABLE));
    EXPECT_EQ(GlobalSize(h), 10u);
    GlobalFree(h);
}

TEST(GlobalMemory, StaleAndForeignHandlesFailCleanly)
{
    HGLOBAL stale = GlobalAlloc(GHND, 8);
    GlobalFree(stale);
    HLOCAL local = LocalAlloc(LHND, 8);
    int onStack = 0;
    // Three ways to be wrong: a handle already freed, a live handle of the other family, and an
    // address that was never a block.
    for (HANDLE h : { stale, static_cast<HANDLE>(local), static_cast<HANDLE>(&onStack) }) {
        SetLastError(0);
        EXPECT_EQ(GlobalLock(h), nullptr);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
        EXPECT_EQ(GlobalSize(h), 0u);
        EXPECT_EQ(GlobalFlags(h), static_cast<UINT>(GMEM_INVALID_HANDLE));
        EXPECT_FALSE(GlobalUnlock(h));
        EXPECT_EQ(GlobalReAlloc(h, 4, GMEM_MOVEABLE), nullptr);
        // GlobalFree answers null on success and hands the handle back on failure.
        EXPECT_EQ(GlobalFree(h), h);
    }
    // Freeing null therefore counts as success.
    EXPECT_EQ(GlobalFree(nullptr), nullptr);
    LocalFree(local);
}

TEST(GlobalMemory, InjectedFailuresLeaveBlocksIntact)
{
    kernel::ScopedFaults faults;
    // The fault is used up by the next allocation; the one after it succeeds.
    kernel::InjectFault(kernel::Fault::GlobalAlloc);
    SetLastError(0);
    EXPECT_EQ(GlobalAlloc(GHND, 8), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_ENOUGH_MEMORY));

    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, 2);
    ASSERT_NE(h, nullptr);
    std::memcpy(GlobalLock(h), "ok", 2);
    GlobalUnlock(h);
    // The same fault also covers GlobalReAlloc. The old block must survive, as the caller still
    // holds its handle.
    kernel::InjectFault(kernel::Fault::GlobalAlloc);
    EXPECT_EQ(GlobalReAlloc(h, 64, GMEM_MOVEABLE), nullptr);
    EXPECT_EQ(GlobalSize(h), 2u);
    EXPECT_EQ(std::memcmp(GlobalLock(h), "ok", 2), 0);
    GlobalFree(h);

    EXPECT_EQ(GlobalAlloc(GHND, SIZE_T { 1 } << 40), nullptr); // beyond a 32-bit address space
}

TEST(LocalMemory, MirrorsGlobalMemoryWithItsOwnHandles)
{
    HLOCAL h = LocalAlloc(LHND, 5);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(kernel::KindOfHandle(ValueOf(h)), kernel::HandleKind::Local);
    // The global calls do not know a local handle, so its size is 0 there although the block has 5
    // bytes.
    EXPECT_EQ(GlobalSize(h), 0u);
    char* p = static_cast<char*>(LocalLock(h));
    EXPECT_TRUE(AllBytesAre(p, 5, 0));
    EXPECT_EQ(LocalFlags(h) & LMEM_LOCKCOUNT, 1u);
    // FALSE because this was the last lock, not because the call failed.
    EXPECT_FALSE(LocalUnlock(h));
    ASSERT_EQ(LocalReAlloc(h, 9, LMEM_MOVEABLE | LMEM_ZEROINIT), h);
    EXPECT_EQ(LocalSize(h), 9u);
    EXPECT_EQ(LocalFree(h), nullptr);
    EXPECT_EQ(LocalLock(h), nullptr);

    kernel::ScopedFaults faults;
    // The 2 picks the second allocation from here: the first goes through, the next fails.
    kernel::InjectFault(kernel::Fault::LocalAlloc, 2);
    HLOCAL first = LocalAlloc(LPTR, 1);
    EXPECT_NE(first, nullptr);
    EXPECT_EQ(LocalAlloc(LPTR, 1), nullptr);
    LocalFree(first);
}

TEST(LocalMemory, FreesFixedBlocksByAddress)
{
    // The platform's fixed blocks are their own addresses; FormatMessageA buffers are freed so.
    HLOCAL h = LocalAlloc(LMEM_FIXED, 32);
    void* p = LocalLock(h);
    // The address serves in place of the handle, for the size here and for the free below.
    EXPECT_EQ(LocalSize(p), 32u);
    EXPECT_EQ(LocalFree(p), nullptr);
    // Freeing by address ends the handle too.
    EXPECT_EQ(LocalSize(h), 0u);
}

TEST(GlobalMemoryStatus, AnswersTheConfiguredFigures)
{
    // Starts as zeros, so dwLength must have been filled in by the call.
    MEMORYSTATUS status {};
    GlobalMemoryStatus(&status);
    EXPECT_EQ(status.dwLength, sizeof(MEMORYSTATUS));
    EXPECT_EQ(status.dwAvailPageFile, kernel::DefaultMemoryStatus().dwAvailPageFile);

    MEMORYSTATUS small = kernel::DefaultMemoryStatus();
    // 81920 bytes, which the division below turns back into 40.
    small.dwAvailPageFile = 2048 * 40;
    kernel::SetMemoryStatus(small);
    GlobalMemoryStatus(&status);
    EXPECT_EQ(status.dwAvailPageFile / 2048, 40u);
    // The figures outlast the test, so they are put back for whatever runs next in this process.
    kernel::SetMemoryStatus(kernel::DefaultMemoryStatus());
}

} // namespace
