// The splash window: bitmap 101 with its white parts left transparent through a mask, drawn by
// the DIB library.
#include <zqsplash/Splash.h>

#include <dib/Dib.h>

#include <cstdlib>
#include <memory>

namespace zqsplash {

namespace {

// The window property that owns the pictures: OnCreate sets it, OnPaint reads it, WM_DESTROY
// removes and deletes it.
constexpr char kPicturesProp[] = "ZqSplashPictures";

// The bitmap, its white mask and its copy for the screen, each a packed DIB or null.
struct SplashPictures {
    HGLOBAL bitmap = nullptr;
    HGLOBAL mask = nullptr;
    HGLOBAL dithered = nullptr;
    int width = 0;
    int height = 0;

    // Frees what was made so far, so OnCreate can return early at any point. The struct needs a
    // single owner, as a copy would free the same blocks again.
    ~SplashPictures()
    {
        for (HGLOBAL picture : { bitmap, mask, dithered })
            if (picture)
                GlobalFree(picture);
    }
};

SplashPictures* PicturesOf(HWND hwnd)
{
    // Null until OnCreate has stored the pictures and again once WM_DESTROY has removed them.
    return static_cast<SplashPictures*>(GetPropA(hwnd, kPicturesProp));
}

bool OnCreate(HWND hwnd, HINSTANCE instance)
{
    auto pictures = std::make_unique<SplashPictures>();
    pictures->bitmap = LoadDIB(instance, MAKEINTRESOURCEA(kSplashBitmap));
    BITMAPINFOHEADER header {};
    if (!pictures->bitmap || !GetDIBInfo(pictures->bitmap, &header))
        return false;
    pictures->width = header.biWidth;
    // A top-down bitmap has a negative height: -200 counts as 200 rows.
    pictures->height = std::abs(header.biHeight);
    pictures->mask = DIB_CreateMask(pictures->bitmap, RGB(255, 255, 255), DIB_MASK_RGB);
    // Without a screen DC the dithered copy stays null, and OnPaint draws the bitmap itself
    // instead.
    if (HDC screen = GetDC(nullptr)) {
        pictures->dithered = DIB_Dither(pictures->bitmap, screen, pictures->mask, 256);
        ReleaseDC(nullptr, screen);
    }
    const int frameX = GetSystemMetrics(SM_CXDLGFRAME);
    const int frameY = GetSystemMetrics(SM_CYDLGFRAME);
    const int cx = pictures->width + 2 * frameX;
    const int cy = pictures->height + 2 * frameY;
    // The window was made with no size and gets it here. On a screen 1024 wide, a 400-wide picture
    // with a frame of 3 gives cx = 406 and a left edge of (1024 - 406) / 2 = 309.
    SetWindowPos(hwnd, nullptr, (GetSystemMetrics(SM_CXSCREEN) - cx) / 2,
        (GetSystemMetrics(SM_CYSCREEN) - cy) / 2, cx, cy, SWP_NOREDRAW | SWP_NOZORDER);
    // Ownership passes to the property; from here on WM_DESTROY frees the pictures.
    SetPropA(hwnd, kPicturesProp, pictures.release());
    return true;
}

void OnPaint(HWND hwnd)
{
    PAINTSTRUCT paint {};
    HDC dc = BeginPaint(hwnd, &paint);
    if (const SplashPictures* pictures = PicturesOf(hwnd); pictures && dc) {
        const int cx = pictures->width;
        const int cy = pictures->height;
        // The order matters: the mask first blackens the picture's place, and or'ing onto black
        // gives the picture's own colours. The other way round the mask would wipe the picture
        // out.
        if (pictures->mask) {
            // The mask keeps what lies under the white parts; the picture is or'ed over it.
            DrawDIB(dc, pictures->mask, 0, 0, cx, cy, DIB_DRAW_MASKED, SRCAND);
            DrawDIB(dc, pictures->dithered ? pictures->dithered : pictures->bitmap, 0, 0, cx, cy,
                DIB_DRAW_MASKED, SRCPAINT);
        } else {
            DrawDIB(dc, pictures->bitmap, 0, 0, cx, cy, DIB_DRAW_PLAIN, SRCCOPY);
        }
    }
    // Runs even when nothing was drawn, since each BeginPaint needs its EndPaint.
    EndPaint(hwnd, &paint);
}

LRESULT CALLBACK SplashProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_CREATE: {
        const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        // -1 makes CreateWindowExA return null, which is how a missing bitmap reaches
        // CreateSplashWindow's caller.
        return OnCreate(hwnd, create->hInstance) ? 0 : -1;
    }
    case WM_PAINT:
        OnPaint(hwnd);
        return 0;
    case WM_CLOSE:
        return 0; // the user cannot close the splash
    case WM_SPLASH_CLOSE:
        DestroyWindow(hwnd);
        return 0;
    case WM_DESTROY:
        delete static_cast<SplashPictures*>(RemovePropA(hwnd, kPicturesProp));
        // Ends the launcher's message loop; the 0 becomes its exit code unless the host ended
        // first.
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

} // namespace

HWND CreateSplashWindow(HINSTANCE instance)
{
    WNDCLASSA wc {};
    if (!GetClassInfoA(instance, kSplashClass, &wc)) {
        wc.lpfnWndProc = SplashProc;
        wc.hInstance = instance;
        wc.hCursor = LoadCursorA(nullptr, IDC_WAIT);
        // With no background brush nothing is erased, so the screen under the white parts is still
        // there for the mask to keep.
        wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
        wc.lpszClassName = kSplashClass;
        if (!RegisterClassA(&wc))
            return nullptr;
    }
    return CreateWindowExA(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, kSplashClass, "", WS_POPUP, 0, 0, 0, 0, nullptr,
        nullptr, instance, nullptr);
}

bool CloseLauncherSplash()
{
    HWND splash = FindWindowA(kSplashClass, nullptr);
    // Posted, not sent: true means the close is queued, not that the splash is already gone.
    return splash && PostMessageA(splash, WM_SPLASH_CLOSE, 0, 0);
}

} // namespace zqsplash
