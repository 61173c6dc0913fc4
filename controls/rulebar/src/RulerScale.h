// The arithmetic of one ruler face: the major step for a scale, its subdivisions, the tick
// lengths and where ticks fall. Pixel positions are 64-bit: a zoomed view's scale times a large
// step does not fit in 32 bits.
#pragma once

#include <array>
#include <cstdint>

namespace rulebar {

// Tick levels: 0 is the major tick, 1 to 5 ever shorter minor ticks.
inline constexpr int kTickLevels = 6;

// The first step (in units) of 1, 2, 4, 8, 16, 10, 20, ..., 16000 whose length at `scale` pixels
// per 1000 units exceeds `labelWidth`; 16000 when none does.
long MajorStep(long scale, int labelWidth);

// Length in pixels of `units` at `scale` pixels per 1000 units.
std::int64_t UnitsToPixels(std::int64_t units, std::int64_t scale);

// The largest of 1, 2, 4, 8, 16 subdivisions whose ticks stay at least `minSpacing` apart over a
// major step of `stepPixels`.
int Subdivisions(std::int64_t stepPixels, int minSpacing);

// Tick lengths by level for a face `depth` pixels across: major to the middle, each level
// 3/4 of the one before.
std::array<int, kTickLevels> TickLengths(int depth);

// The level (1 to 5) of minor tick `i` (1 to 2n - 1) of a major step divided in `n`.
int MinorTickLevel(int i, int n);

// The major ticks of one face that touch [low, high] (labels reaching `halfLabel` beyond the
// tick count): indices counted away from the zero point on either side.
struct MajorTickRange {
    std::int64_t firstForward; // first i with zero + i * step * scale / 1000 to consider
    std::int64_t firstBackward; // first i with zero - i * step * scale / 1000 to consider
};
MajorTickRange FirstMajorTicks(
    std::int64_t zero, std::int64_t low, std::int64_t high, int halfLabel, long step, long scale);

// Offset from a major tick of minor tick `i` of `n` subdivisions.
std::int64_t MinorTickOffset(int i, int n, long step, long scale);

} // namespace rulebar
