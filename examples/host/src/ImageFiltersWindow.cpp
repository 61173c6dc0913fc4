// The "Image filters" window: a gallery of the filters over the sample, painted in its client.
#include "ImageFiltersWindow.h"

#include <FilterGallery.h>
#include <jvimage32/ImageFilters.h>
#include <pravane/gdi/Rects.h>
#include <pravane/kernel/Guards.h>
#include <pravane/user/Guards.h>

#include <memory>

namespace host {

namespace {

constexpr char kClassName[] = "ZQImageFilters";
constexpr int kColumns = 5;
constexpr int kCellWidth = 150;
constexpr int kCellHeight = 112;

// What the open window holds; one window at a time.
struct FiltersWindow {
    HWND hwnd = nullptr;
    kernel::GlobalMemory sample;
    std::unique_ptr<imagegallery::Gallery> gallery;
};

std::unique_ptr<FiltersWindow> g_open;

LRESULT CALLBACK FiltersWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_PAINT: {
        const user::PaintDC paint(hwnd);
        if (paint && g_open && g_open->hwnd == hwnd)
            g_open->gallery->Draw(paint.Get(), kColumns, kCellWidth, kCellHeight);
        return 0;
    }
    case WM_NCDESTROY:
        if (g_open && g_open->hwnd == hwnd)
            g_open.reset();
        break;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

} // namespace

HWND OpenImageFiltersWindow(HWND owner)
{
    if (g_open) {
        BringWindowToTop(g_open->hwnd);
        return g_open->hwnd;
    }
    auto window = std::make_unique<FiltersWindow>();
    int error = 0;
    window->sample = kernel::GlobalMemory(imagegallery::ReadSamplePicture(error));
    if (!window->sample) {
        VicMessageBox(owner, error, 0x7FFFFFFF);
        return nullptr;
    }
    window->gallery = std::make_unique<imagegallery::Gallery>(window->sample.Get());

    WNDCLASSA wc {};
    wc.lpfnWndProc = FiltersWindowProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = kClassName;
    static const ATOM registered = RegisterClassA(&wc);
    if (!registered)
        return nullptr;
    const SIZE size = imagegallery::Gallery::DrawnSize(
        kColumns, kCellWidth, kCellHeight, window->gallery->Cells().size());
    RECT frame { 0, 0, size.cx, size.cy };
    constexpr DWORD kStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU;
    AdjustWindowRectEx(&frame, kStyle, FALSE, WS_EX_TOOLWINDOW);
    window->hwnd = CreateWindowExA(WS_EX_TOOLWINDOW, kClassName, "Image filters", kStyle, 60, 40,
        gdi::Width(frame), gdi::Height(frame), owner, nullptr, wc.hInstance, nullptr);
    if (!window->hwnd)
        return nullptr;
    g_open = std::move(window);
    ShowWindow(g_open->hwnd, SW_SHOW);
    UpdateWindow(g_open->hwnd);
    return g_open->hwnd;
}

HWND FindImageFiltersWindow()
{
    return g_open ? g_open->hwnd : nullptr;
}

} // namespace host
