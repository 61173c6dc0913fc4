// Screenshots and golden-picture comparison.
#include <testkit/Pictures.h>

#include <platform/GdiSurface.h>
#include <pravane/gdi/Rects.h>
#include <platform/MenuLoop.h>
#include <win32/Window.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string_view>

namespace testkit {

namespace {

RECT ClipToDesktop(RECT rc)
{
    const gdi::Surface& desktop = gdi::Desktop();
    rc.left = std::max<LONG>(rc.left, 0);
    rc.top = std::max<LONG>(rc.top, 0);
    rc.right = std::min(rc.right, desktop.Width());
    rc.bottom = std::min(rc.bottom, desktop.Height());
    return rc;
}

RECT AreaOf(HWND hwnd)
{
    RECT rc = gdi::Desktop().Bounds();
    if (hwnd && !GetWindowRect(hwnd, &rc))
        return {};
    return ClipToDesktop(rc);
}

// The window's rectangle joined with those of the popup menus that show.
RECT AreaWithMenusOf(HWND hwnd)
{
    RECT area {};
    if (!GetWindowRect(hwnd, &area))
        return {};
    for (HWND top = GetWindow(GetDesktopWindow(), GW_CHILD); top; top = GetWindow(top, GW_HWNDNEXT)) {
        char name[sizeof user::kPopupMenuClass] = {};
        RECT rc;
        if (!IsWindowVisible(top) || !GetClassNameA(top, name, sizeof name)
            || std::string_view(name) != user::kPopupMenuClass || !GetWindowRect(top, &rc))
            continue;
        area = { std::min(area.left, rc.left), std::min(area.top, rc.top), std::max(area.right, rc.right),
            std::max(area.bottom, rc.bottom) };
    }
    return ClipToDesktop(area);
}

bool Save(const RECT& rc, const std::string& path)
{
    return !gdi::IsEmpty(rc) && gdi::WritePng(gdi::Desktop(), rc, path);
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
    return Save(AreaOf(hwnd), path);
}

bool SaveScreenshotWithMenus(HWND hwnd, const std::string& path)
{
    return Save(AreaWithMenusOf(hwnd), path);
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

PictureComparison ComparePngWithGolden(
    const std::string& actualPath, const std::string& goldenPath, int tolerance, long allowedPixels)
{
    PictureComparison result;
    gdi::Surface actual;
    gdi::Surface golden;
    if (!gdi::ReadPng(actualPath, actual)) {
        result.problem = "cannot read the picture " + actualPath;
        return result;
    }
    result.actualPath = actualPath;
    if (!gdi::ReadPng(goldenPath, golden)) {
        result.problem = "cannot read the golden picture " + goldenPath;
        return result;
    }
    if (golden.Width() != actual.Width() || golden.Height() != actual.Height()) {
        result.problem = "the golden picture has another size";
        return result;
    }
    for (LONG y = 0; y < golden.Height(); ++y) {
        for (LONG x = 0; x < golden.Width(); ++x) {
            const int difference = ChannelDifference(golden.At(x, y), actual.At(x, y));
            result.largestDifference = std::max(result.largestDifference, difference);
            if (difference > tolerance)
                ++result.differingPixels;
        }
    }
    result.matches = result.differingPixels <= allowedPixels;
    return result;
}

std::optional<Picture> ReadPicture(const std::string& path)
{
    gdi::Surface surface;
    if (!gdi::ReadPng(path, surface))
        return std::nullopt;
    std::vector<uint32_t> pixels;
    pixels.reserve(static_cast<size_t>(surface.Width()) * surface.Height());
    for (LONG y = 0; y < surface.Height(); ++y)
        pixels.insert(pixels.end(), surface.Row(y), surface.Row(y) + surface.Width());
    return Picture(surface.Width(), surface.Height(), std::move(pixels));
}

} // namespace testkit
