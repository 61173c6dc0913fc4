// Drawing the scripted source's test patterns into packed DIBs.
#include "PatternDib.h"

#include <win32/GdiTypes.h>

#include <cstring>

namespace scripted {

namespace {

// Draws a ramp, a checkerboard or a flat level into one movable block laid out as header, colour
// table and pixel rows. MakePatternDib sizes the block and writes the first two, then has FillRow
// pack the levels from Level at the image's depth. Row 0 is the top of the picture and is stored
// last.
constexpr int32_t kCheckerCell = 8;
constexpr uint8_t kSolidLevel = 128;
constexpr LONG kPelsPerMeter = 3937; // 100 dpi

uint8_t Level(const ScriptImage& image, int32_t x, int32_t y)
{
    switch (image.pattern) {
    case Pattern::Ramp:
        // Runs from 0 at the left to 255 at the right: width 4 gives 0, 85, 170, 255. A width of 1
        // would divide by zero, hence the test.
        return static_cast<uint8_t>(image.width > 1 ? x * 255 / (image.width - 1) : 0);
    case Pattern::Checker:
        return ((x / kCheckerCell) + (y / kCheckerCell)) % 2 ? 255 : 0;
    case Pattern::Solid:
        break;
    }
    return kSolidLevel;
}

void FillRow(const ScriptImage& image, int32_t y, BYTE* row)
{
    for (int32_t x = 0; x < image.width; ++x) {
        const uint8_t level = Level(image, x, y);
        if (image.bits == 24) {
            row[x * 3] = level;
            // Bytes are blue, green, red. Green grows down the picture and red is the inverse of
            // blue, so a flipped image or swapped channels can be seen.
            row[x * 3 + 1] = static_cast<uint8_t>(y * 255 / (image.height > 1 ? image.height - 1 : 1));
            row[x * 3 + 2] = static_cast<uint8_t>(255 - level);
        } else if (image.bits == 8) {
            row[x] = level;
        } else if (level >= 128) {
            // Bits are only ever set, so this relies on the block starting zeroed. The leftmost
            // pixel is the top bit: x = 9 sets 0x40 in byte 1.
            row[x / 8] |= static_cast<BYTE>(0x80 >> (x % 8));
        }
    }
}

} // namespace

HGLOBAL MakePatternDib(const ScriptImage& image, bool lying)
{
    const DWORD colours = image.bits == 24 ? 0 : 1u << image.bits;
    // Rows are padded to 4 bytes: 3 pixels of 24 bits give (72 + 31) / 32 * 4 = 12.
    const DWORD stride = ((static_cast<DWORD>(image.width) * image.bits + 31) / 32) * 4;
    const DWORD bitsSize = stride * static_cast<DWORD>(image.height);
    const DWORD total = sizeof(BITMAPINFOHEADER) + colours * sizeof(RGBQUAD) + bitsSize;
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, total);
    if (!block)
        return nullptr;
    auto* bytes = static_cast<BYTE*>(GlobalLock(block));
    BITMAPINFOHEADER header {};
    header.biSize = sizeof header;
    header.biWidth = image.width;
    // Only the height is doubled; biSizeImage and the block keep the true size.
    header.biHeight = lying ? image.height * 2 : image.height;
    header.biPlanes = 1;
    header.biBitCount = image.bits;
    header.biSizeImage = bitsSize;
    header.biXPelsPerMeter = header.biYPelsPerMeter = kPelsPerMeter;
    std::memcpy(bytes, &header, sizeof header);
    auto* table = reinterpret_cast<RGBQUAD*>(bytes + sizeof header);
    for (DWORD i = 0; i < colours; ++i) {
        // One bit gives 0 and 255, eight bits give i itself. At 24 bits the loop does not run, so
        // colours - 1 is not used.
        const auto level = static_cast<BYTE>(i * 255 / (colours - 1));
        table[i] = { level, level, level, 0 };
    }
    BYTE* pixels = bytes + sizeof header + colours * sizeof(RGBQUAD);
    for (int32_t y = 0; y < image.height; ++y)
        FillRow(image, y, pixels + static_cast<size_t>(image.height - 1 - y) * stride);
    GlobalUnlock(block);
    return block;
}

} // namespace scripted
