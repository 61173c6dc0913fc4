// Screenshots of a window or the desktop as PNG files, and comparison with golden pictures
// within a tolerance.
#pragma once

#include <win32/WinTypes.h>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace testkit {

// The window's rectangle as it shows on the desktop (overlapping windows included), or the
// whole desktop for a null window. False when the file cannot be written.
PLATFORM_API bool SaveScreenshot(HWND hwnd, const std::string& path);
// The same, widened to hold every popup menu on the screen (one that hangs below the window,
// say), for pictures taken while a menu is open.
PLATFORM_API bool SaveScreenshotWithMenus(HWND hwnd, const std::string& path);

struct PictureComparison {
    bool matches = false;
    long differingPixels = 0; // pixels with a channel further off than the tolerance
    int largestDifference = 0;
    std::string problem; // why the comparison failed before comparing pixels
    std::string actualPath; // where the actual picture was written on a mismatch
};

// Compares the window (or desktop) with a golden PNG: every channel of every pixel within
// `tolerance`, and at most `allowedPixels` pixels beyond it. On a mismatch (a missing golden
// file included) the actual picture is written to `outputDir` under the golden file's name.
PLATFORM_API PictureComparison CompareWithGolden(HWND hwnd, const std::string& goldenPath,
    const std::string& outputDir, int tolerance = 0, long allowedPixels = 0);

// The same for a picture a program wrote as a PNG file, which stays where it is on a mismatch.
PLATFORM_API PictureComparison ComparePngWithGolden(
    const std::string& actualPath, const std::string& goldenPath, int tolerance = 0, long allowedPixels = 0);

// A picture read from a PNG file, for tests that look at what a program drew.
class Picture {
public:
    Picture(LONG width, LONG height, std::vector<uint32_t> pixels)
        : m_width(width)
        , m_height(height)
        , m_pixels(std::move(pixels))
    {
    }
    LONG Width() const { return m_width; }
    LONG Height() const { return m_height; }
    // 0x00RRGGBB at (x, y).
    uint32_t At(LONG x, LONG y) const { return m_pixels[static_cast<size_t>(y) * m_width + x]; }

private:
    LONG m_width;
    LONG m_height;
    std::vector<uint32_t> m_pixels; // row by row from the top
};

// Reads a PNG file; empty when it cannot be read or is not a PNG.
PLATFORM_API std::optional<Picture> ReadPicture(const std::string& path);

} // namespace testkit
