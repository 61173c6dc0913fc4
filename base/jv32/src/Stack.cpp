// Keyed stacks of ints in growable local-memory blocks: ten slots for the whole process.
#include <jv32/Services.h>

#include <windows.h>

#include <array>

namespace {

constexpr int kFailure = 0x8000;
constexpr int kPush = -2;
constexpr int kPop = -1;
constexpr int kFree = -3;
constexpr ULONG kLargestGroup = 0xFFFF; // keys up to this free groups; larger keys name a stack
constexpr SIZE_T kBlockStep = 64;
constexpr SIZE_T kShrinkSlack = 96;

struct Slot {
    ULONG key = 0; // 0: free
    HLOCAL block = nullptr;
    int top = -1; // index of the top element
};

// Process-wide and unguarded: the stacks belong to the user-interface thread.
std::array<Slot, 10> g_slots;

void Release(Slot& slot)
{
    LocalFree(slot.block);
    slot = Slot {};
}

int ReadElement(HLOCAL block, int index)
{
    const int* elements = static_cast<const int*>(LocalLock(block));
    int value = elements ? elements[index] : kFailure;
    LocalUnlock(block);
    return value;
}

bool WriteElement(HLOCAL block, int index, int value)
{
    int* elements = static_cast<int*>(LocalLock(block));
    if (elements)
        elements[index] = value;
    LocalUnlock(block);
    return elements != nullptr;
}

int Push(Slot* slot, Slot* freeSlot, ULONG key, int value)
{
    if (!slot) {
        if (!freeSlot)
            return kFailure;
        HLOCAL block = LocalAlloc(LMEM_MOVEABLE | LMEM_ZEROINIT, kBlockStep);
        if (!block)
            return kFailure;
        *freeSlot = { key, block, -1 };
        slot = freeSlot;
    } else if (4 * static_cast<SIZE_T>(slot->top) + 4 >= LocalSize(slot->block)) {
        HLOCAL grown
            = LocalReAlloc(slot->block, LocalSize(slot->block) + kBlockStep, LMEM_MOVEABLE | LMEM_ZEROINIT);
        if (!grown)
            return kFailure;
        slot->block = grown;
    }
    if (!WriteElement(slot->block, slot->top + 1, value)) {
        if (slot->top < 0)
            Release(*slot);
        return kFailure;
    }
    return ++slot->top;
}

// Takes element `index` and everything above it off the stack.
int PopFrom(Slot& slot, int index)
{
    int value = ReadElement(slot.block, index);
    slot.top = index - 1;
    if (slot.top < 0) {
        Release(slot);
        return value;
    }
    SIZE_T size = LocalSize(slot.block);
    if (size > kShrinkSlack && 4 * static_cast<SIZE_T>(slot.top) < size - kShrinkSlack) {
        if (HLOCAL shrunk = LocalReAlloc(slot.block, size - kBlockStep, LMEM_MOVEABLE))
            slot.block = shrunk; // a failed shrink keeps the larger block
    }
    return value;
}

int FreeGroup(ULONG key)
{
    bool freed = false;
    for (Slot& slot : g_slots) {
        if (slot.key != 0 && (key == 0 || (slot.key & 0xFFFF) == key)) {
            Release(slot);
            freed = true;
        }
    }
    return freed ? kFree : kFailure;
}

} // namespace

int Stack(ULONG key, int value, int operation)
{
    if (key <= kLargestGroup)
        return operation == kFree ? FreeGroup(key) : kFailure;
    Slot* slot = nullptr;
    Slot* freeSlot = nullptr;
    for (Slot& candidate : g_slots) {
        if (candidate.key == key)
            slot = &candidate;
        else if (candidate.key == 0 && !freeSlot)
            freeSlot = &candidate;
    }
    if (operation == kPush)
        return Push(slot, freeSlot, key, value);
    if (!slot)
        return kFailure;
    if (operation == kFree) {
        Release(*slot);
        return kFree;
    }
    if (operation == kPop)
        return PopFrom(*slot, slot->top);
    if (operation >= 0 && operation <= slot->top)
        return PopFrom(*slot, operation);
    return kFailure;
}
