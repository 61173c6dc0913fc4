// The drag image: a copy of one image, drawn over a locked window with what it covers saved
// so that moving or hiding it puts the window's pixels back.
#include "ImageList.h"

#include <pravane/kernel/ExportBoundary.h>
#include <pravane/user/Guards.h>

#include <win32/CommCtrl.h>

#include <memory>

using comctl::ImageList;

namespace {

// Shows a single drag picture by painting directly on a window and keeping the covered pixels for
// later. ImageList_BeginDrag copies the image, ImageList_DragEnter picks the window and shows it,
// moves hide and show it again, and ImageList_EndDrag restores the window and clears everything.
// All the calls share one static DragState. Hide has to run before the window or the image in it
// changes, since it needs both to put the pixels back.
struct DragState {
    HIMAGELIST image = nullptr; // a list of one image, owned by the drag
    HWND lock = nullptr;
    POINT at {}; // the cursor, relative to the locked window
    POINT hotspot {};
    bool shown = false;
    gdi::GdiObject<HBITMAP> under; // the window's pixels the image covers while shown
    POINT underAt {};
};

DragState& Drag()
{
    static DragState state;
    return state;
}

void Hide()
{
    DragState& d = Drag();
    if (!d.shown)
        return;
    // Cleared before anything can fail, so the picture counts as hidden even if the window is
    // gone.
    d.shown = false;
    const ImageList* list = ImageList::Find(d.image);
    const user::WindowDC window(d.lock, GetWindowDC(d.lock));
    if (!list || !window || !d.under)
        return;
    const gdi::GdiObject<HDC> mem(CreateCompatibleDC(nullptr));
    const gdi::ScopedSelect select(mem.Get(), d.under.Get());
    BitBlt(window.Get(), d.underAt.x, d.underAt.y, list->Width(), list->Height(), mem.Get(), 0, 0, SRCCOPY);
}

void Show()
{
    DragState& d = Drag();
    const ImageList* list = ImageList::Find(d.image);
    if (d.shown || !list || !d.lock)
        return;
    const user::WindowDC window(d.lock, GetWindowDC(d.lock));
    if (!window)
        return;
    // Places the hotspot under the cursor: cursor (100, 80) with hotspot (5, 8) puts the corner at
    // (95, 72).
    d.underAt = { d.at.x - d.hotspot.x, d.at.y - d.hotspot.y };
    d.under = gdi::GdiObject<HBITMAP>(CreateBitmap(list->Width(), list->Height(), 1, 32, nullptr));
    if (!d.under)
        return;
    {
        const gdi::GdiObject<HDC> mem(CreateCompatibleDC(nullptr));
        const gdi::ScopedSelect select(mem.Get(), d.under.Get());
        // The pixels must be saved before drawing, or Hide would put the picture itself back.
        BitBlt(
            mem.Get(), 0, 0, list->Width(), list->Height(), window.Get(), d.underAt.x, d.underAt.y, SRCCOPY);
    }
    list->Draw(window.Get(), 0, d.underAt, {}, CLR_NONE, CLR_NONE, ILD_TRANSPARENT);
    // Set last, so an earlier return leaves nothing for Hide to restore.
    d.shown = true;
}

} // namespace

BOOL WINAPI ImageList_BeginDrag(HIMAGELIST himlTrack, int iTrack, int dxHotspot, int dyHotspot)
{
    return kernel::ExportBoundary(FALSE, [&] {
        const ImageList* list = ImageList::Find(himlTrack);
        if (!list || iTrack < 0 || iTrack >= list->Count())
            return FALSE;
        // Comes after the argument checks, so a bad call leaves a running drag alone, and before
        // d.image is overwritten, so the old copy is released.
        ImageList_EndDrag();
        std::unique_ptr<ImageList> copy = list->CopyOf(iTrack);
        if (!copy)
            return FALSE;
        DragState& d = Drag();
        d.image = ImageList::Register(std::move(copy));
        d.hotspot = { dxHotspot, dyHotspot };
        return d.image ? TRUE : FALSE;
    });
}

void WINAPI ImageList_EndDrag()
{
    kernel::ExportBoundary(0, [] {
        // Must precede Unregister, because Hide looks the list up for its size.
        Hide();
        DragState& d = Drag();
        ImageList::Unregister(d.image);
        d = DragState {};
        return 0;
    });
}

BOOL WINAPI ImageList_DragEnter(HWND hwndLock, int x, int y)
{
    return kernel::ExportBoundary(FALSE, [&] {
        DragState& d = Drag();
        if (!d.image)
            return FALSE;
        // Restores the old window while d.lock still names it.
        Hide();
        d.lock = hwndLock ? hwndLock : GetDesktopWindow();
        d.at = { x, y };
        Show();
        return TRUE;
    });
}

BOOL WINAPI ImageList_DragLeave(HWND)
{
    return kernel::ExportBoundary(FALSE, [] {
        Hide();
        // Without a window Show does nothing until the next ImageList_DragEnter; the image and
        // hotspot are kept.
        Drag().lock = nullptr;
        return TRUE;
    });
}

BOOL WINAPI ImageList_DragMove(int x, int y)
{
    return kernel::ExportBoundary(FALSE, [&] {
        DragState& d = Drag();
        if (!d.image)
            return FALSE;
        // Read before Hide clears it, so a hidden picture takes the new position but stays hidden.
        const bool wasShown = d.shown;
        Hide();
        d.at = { x, y };
        if (wasShown)
            Show();
        return TRUE;
    });
}

BOOL WINAPI ImageList_DragShowNolock(BOOL fShow)
{
    return kernel::ExportBoundary(FALSE, [&] {
        if (!Drag().image)
            return FALSE;
        // Repeated calls don't nest: showing a shown picture or hiding a hidden one does nothing.
        fShow ? Show() : Hide();
        return TRUE;
    });
}

// The handle stays the drag's and dies with ImageList_EndDrag, so callers must not destroy it.
// Either pointer may be null.
HIMAGELIST WINAPI ImageList_GetDragImage(POINT* ppt, POINT* pptHotspot)
{
    const DragState& d = Drag();
    if (!d.image)
        return nullptr;
    if (ppt)
        *ppt = d.at;
    if (pptHotspot)
        *pptHotspot = d.hotspot;
    return d.image;
}
