// Screenshots and golden-picture comparison.
#include <testkit/Pictures.h>

#include <platform/GdiSurface.h>
#include <pravane/gdi/Rects.h>
#include <win32/Window.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

namespace testkit {

namespace {

RECT AreaOf(HWND hwnd)
{
    const gdi::Surface& desktop = gdi::Desktop();
    RECT rc = desktop.Bounds();
    if (hwnd && !GetWindowRect(hwnd, &rc))
        return {};
    rc.left = std::max<LONG>(rc.left, 0);
    rc.top = std::max<LONG>(rc.top, 0);
    rc.right = std::min(rc.right, desktop.Width());
    rc.bottom = std::min(rc.bottom, desktop.Height());
    return rc;
}

int ChannelDifference(gdi::Pixel a, gdi::Pixel b)
{
    int largest = 0;
    for (int shift : { 0, 8, 16 })
        largest = std::max(
            largest, std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)));
    return largest;
}

} // namespace

bool SaveScreenshot(HWND hwnd, const std::string& path)
{
    const RECT rc = AreaOf(hwnd);
    return !gdi::IsEmpty(rc) && gdi::WritePng(gdi::Desktop(), rc, path);
}

PictureComparison CompareWithGolden(
    HWND hwnd, const std::string& goldenPath, const std::string& outputDir, int tolerance, long allowedPixels)
{
    PictureComparison result;
    const RECT rc = AreaOf(hwnd);
    if (gdi::IsEmpty(rc)) {
        result.problem = "nothing to compare: the window is gone or off the screen";
        return result;
    }
    const gdi::Surface& desktop = gdi::Desktop();
    gdi::Surface golden;
    if (!gdi::ReadPng(goldenPath, golden)) {
        result.problem = "cannot read the golden picture " + goldenPath;
    } else if (golden.Width() != rc.right - rc.left || golden.Height() != rc.bottom - rc.top) {
        result.problem = "the golden picture has another size";
    } else {
        for (LONG y = 0; y < golden.Height(); ++y) {
            for (LONG x = 0; x < golden.Width(); ++x) {
                const int difference
                    = ChannelDifference(golden.At(x, y), desktop.At(rc.left + x, rc.top + y));
                result.largestDifference = std::max(result.largestDifference, difference);
                if (difference > tolerance)
                    ++result.differingPixels;
            }
        }
        result.matches = result.differingPixels <= allowedPixels;
    }
    if (!result.matches) {
        const std::filesystem::path actual
            = std::filesystem::path(outputDir) / std::filesystem::path(goldenPath).filename();
        if (gdi::WritePng(desktop, rc, actual.string()))
            result.actualPath = actual.string();
    }
    return result;
}

} // namespace testkit
