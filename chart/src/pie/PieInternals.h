// What the pie engine's files share: handle fields to blocks and back, and freeing lists.
#pragma once

#include <jvchart/PieRecords.h>

#include <win32/WinTypes.h>

#include <cstddef>
#include <cstdint>

namespace jvchart {

HGLOBAL HandleToBlock(uint32_t handle);
uint32_t BlockToHandle(HGLOBAL block);
// The address of a block of at least `size` bytes; null for 0 or a smaller or stale block.
void* BlockAddress(uint32_t handle, size_t size);
// A zero-filled movable block; 0 when none can be had.
uint32_t NewBlock(size_t size);
void FreeHandle(uint32_t& handle);
// The NUL-terminated text of a text block; null for 0 or a block without a terminator.
const char* TextOf(uint32_t handle);
void FreeSectorsOf(PIESTRUCT& pie);
void FreePieList(uint32_t& list);

// Pie units: 10000 of them span the smaller side of a pie's window.
inline constexpr int kPieUnits = 10000;
inline constexpr int kNewRadius = 2500;
inline constexpr int kNewThickness = 500;
// Chart areas and stored rectangles are held within this many units, so that every product of
// the layouts stays inside 32 bits.
inline constexpr int kLargestPieArea = 1 << 20;

} // namespace jvchart
