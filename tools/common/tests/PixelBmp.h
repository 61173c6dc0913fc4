// A picture of one pixel as a bitmap file, for the tools' tests that need any picture to write.
#pragma once

namespace tooltest {

// A bitmap file header, an information header and one padded row.
inline constexpr unsigned char kPixelBmp[]
    = { 'B', 'M', 58, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0, 40, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 24, 0, 0,
          0, 0, 0, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x20, 0x40, 0x80, 0 };
static_assert(sizeof kPixelBmp == 58);

} // namespace tooltest
