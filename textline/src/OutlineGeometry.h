// Point transforms by 3x3 matrices and the subdivision of outline records into polygons for a
// device. Matrices are nine floats in row order applied to row vectors (x, y, 1), so the
// product A * B applies A first.
#pragma once

#include "OutlineRecord.h"

#include <array>

namespace textline {

using Matrix = std::array<float, 9>;

constexpr Matrix kIdentity = { 1, 0, 0, 0, 1, 0, 0, 0, 1 };

// A * B: the transform that applies A, then B.
Matrix MultiplyMatrix(const Matrix& a, const Matrix& b);

// Transforms `count` points; source and destination may be the same. The off-curve bit of x is
// kept apart from the arithmetic and put back.
void TransformPoints(POINT* destination, const POINT* source, int count, const Matrix& m);
void TransformOutline(OutlineData& outline, const Matrix& m);

// The number of steps for a segment between two layout points: its length on the device in
// pixels on a printer, else in whole millimetres.
int OutlineStepCount(POINT from, POINT to, const RECT& layout, const RECT& target, bool printer, HDC dc);

// The outline with its quadratic pieces and straight edges subdivided for the device: 15 steps
// on a metafile, else one per step of OutlineStepCount, 1 to 40.
OutlineData FlattenOutline(HDC dc, const OutlineData& outline, const RECT& layout, const RECT& target);

// A 64-bit value held to the int range.
LONG Saturate(long long value);

// A float converted to an int by truncation toward zero, with results beyond the int range
// (and not-a-number) held to the range's ends (0 for not-a-number).
LONG TruncToLong(double value);

} // namespace textline
