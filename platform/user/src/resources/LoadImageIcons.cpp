// Icons and cursors: loaded from a module's group directories, made with CreateIconIndirect,
// and drawn as an AND mask and an XOR colour picture.
#include "resources/LoadImage.h"

#include <platform/HandleTable.h>
#include <pravane/gdi/Guards.h>
#include <pravane/user/Guards.h>
#include <win32/Painting.h>
#include <win32/Resources.h>
#include <win32/WinError.h>

#include <cstdlib>
#include <map>
#include <mutex>

namespace {

constexpr int kDefaultIconSize = 32;
constexpr size_t kGroupHeaderSize = 6;
constexpr size_t kGroupEntrySize = 14;

struct Icon {
    bool isIcon = true;
    POINT hotSpot { 0, 0 };
    int width = 0;
    int height = 0;
    gdi::GdiObject<HBITMAP> mask;
    gdi::GdiObject<HBITMAP> colour;
    bool shared = false;
};

kernel::HandleTable<Icon>& Icons()
{
    static kernel::HandleTable<Icon> table(kernel::HandleKind::Icon);
    return table;
}

std::mutex g_sharedMutex;

std::map<HRSRC, HICON>& SharedIcons()
{
    static std::map<HRSRC, HICON> shared;
    return shared;
}

WORD U16At(const BYTE* b, size_t at)
{
    return static_cast<WORD>(b[at] | (b[at + 1] << 8));
}

HICON AddIcon(std::unique_ptr<Icon> icon)
{
    return kernel::MakeHandle<HICON>(Icons().Add(std::move(icon)));
}

// A copy of width × height pixels of `source` from row `top` on, in the screen's format.
HBITMAP CopyBitmap(HBITMAP source, int width, int height, int top = 0)
{
    const user::WindowDC screen(nullptr);
    gdi::GdiObject<HBITMAP> copy(CreateCompatibleBitmap(screen.Get(), width, height));
    const gdi::GdiObject<HDC> from(CreateCompatibleDC(nullptr));
    const gdi::GdiObject<HDC> to(CreateCompatibleDC(nullptr));
    const gdi::ScopedSelect selectFrom(from.Get(), source);
    const gdi::ScopedSelect selectTo(to.Get(), copy);
    BitBlt(to.Get(), 0, 0, width, height, from.Get(), 0, top, SRCCOPY);
    return copy.Detach();
}

// The AND mask of an icon picture: one bit a pixel, 1 where the background shows.
HBITMAP MaskBitmap(const user::PackedDib& dib)
{
    struct MonoInfo {
        BITMAPINFOHEADER header;
        RGBQUAD colours[2];
    } info {};
    info.header = dib.Info()->bmiHeader;
    info.header.biSize = sizeof(BITMAPINFOHEADER);
    info.header.biHeight = info.header.biHeight < 0 ? -dib.height : dib.height;
    info.header.biBitCount = 1;
    info.header.biCompression = BI_RGB;
    info.header.biSizeImage = 0;
    info.header.biClrUsed = 2;
    info.colours[1] = { 0xFF, 0xFF, 0xFF, 0 };
    const user::WindowDC screen(nullptr);
    return CreateDIBitmap(screen.Get(), &info.header, CBM_INIT, dib.Bytes() + dib.maskOffset,
        reinterpret_cast<const BITMAPINFO*>(&info), DIB_RGB_COLORS);
}

// The group entry whose picture is nearest cx × cy, preferring more colours on a tie;
// answers the picture's resource id, or 0 when the directory is damaged or empty.
WORD NearestPicture(const BYTE* group, DWORD size, bool cursor, int cx, int cy)
{
    if (size < kGroupHeaderSize || U16At(group, 0) != 0 || U16At(group, 2) != (cursor ? 2 : 1))
        return 0;
    const size_t count = U16At(group, 4);
    if (count > (size - kGroupHeaderSize) / kGroupEntrySize)
        return 0;
    WORD best = 0;
    long bestDistance = 0;
    int bestBits = 0;
    for (size_t i = 0; i < count; ++i) {
        const BYTE* e = group + kGroupHeaderSize + i * kGroupEntrySize;
        // Icon entries give bytes of width and height (0 for 256); cursor entries give words,
        // the height counting the mask's rows too.
        const int width = cursor ? U16At(e, 0) : (e[0] ? e[0] : 256);
        const int height = cursor ? U16At(e, 2) / 2 : (e[1] ? e[1] : 256);
        const int bits = U16At(e, 6);
        const long distance = std::labs(width - cx) + std::labs(height - cy);
        if (!best || distance < bestDistance || (distance == bestDistance && bits > bestBits)) {
            best = U16At(e, 12);
            bestDistance = distance;
            bestBits = bits;
        }
    }
    return best;
}

HICON IconFromPicture(HINSTANCE module, WORD id, bool cursor)
{
    HRSRC found = FindResourceA(module, MAKEINTRESOURCE(id), cursor ? RT_CURSOR : RT_ICON);
    if (!found)
        return nullptr;
    const auto* data = static_cast<const BYTE*>(LockResource(LoadResource(module, found)));
    DWORD size = SizeofResource(module, found);
    auto icon = std::make_unique<Icon>();
    icon->isIcon = !cursor;
    if (cursor) {
        // A cursor's picture starts with its hot spot.
        if (!data || size < 4)
            return nullptr;
        icon->hotSpot = { static_cast<LONG>(U16At(data, 0)), static_cast<LONG>(U16At(data, 2)) };
        data += 4;
        size -= 4;
    }
    const std::optional<user::PackedDib> dib = user::ReadPackedDib(data, size, true);
    if (!dib)
        return nullptr;
    icon->width = dib->width;
    icon->height = dib->height;
    if (!cursor)
        icon->hotSpot = { dib->width / 2, dib->height / 2 };
    icon->colour.Reset(user::BitmapOfScreenFormat(*dib));
    icon->mask.Reset(MaskBitmap(*dib));
    if (!icon->colour || !icon->mask)
        return nullptr;
    return AddIcon(std::move(icon));
}

HICON LoadIconOrCursor(HINSTANCE module, LPCSTR name, bool cursor, int cx, int cy, bool shared)
{
    HRSRC group = FindResourceA(module, name, cursor ? RT_GROUP_CURSOR : RT_GROUP_ICON);
    if (!group)
        return nullptr;
    std::lock_guard lock(g_sharedMutex);
    if (shared)
        if (auto it = SharedIcons().find(group);
            it != SharedIcons().end() && Icons().Find(HandleToULong(it->second)))
            return it->second;
    const WORD picture = NearestPicture(static_cast<const BYTE*>(LockResource(LoadResource(module, group))),
        SizeofResource(module, group), cursor, cx ? cx : kDefaultIconSize, cy ? cy : kDefaultIconSize);
    HICON icon = picture ? IconFromPicture(module, picture, cursor) : nullptr;
    if (!icon) {
        SetLastError(ERROR_INVALID_DATA);
        return nullptr;
    }
    if (shared) {
        Icons().Find(HandleToULong(icon))->shared = true;
        SharedIcons()[group] = icon;
    }
    return icon;
}

} // namespace

HICON WINAPI LoadIconA(HINSTANCE hInstance, LPCSTR lpIconName)
{
    if (!hInstance || !lpIconName)
        return nullptr; // the system's own icons are not offered
    return LoadIconOrCursor(hInstance, lpIconName, false, 0, 0, true);
}

HANDLE WINAPI LoadImageA(HINSTANCE hInst, LPCSTR name, UINT type, int cx, int cy, UINT fuLoad)
{
    if (!name || cx < 0 || cy < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    switch (type) {
    case IMAGE_BITMAP:
        return LoadBitmapA(hInst, name);
    case IMAGE_ICON:
    case IMAGE_CURSOR:
        return LoadIconOrCursor(hInst, name, type == IMAGE_CURSOR, cx, cy, fuLoad & LR_SHARED);
    default:
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
}

BOOL WINAPI DrawIconEx(
    HDC hdc, int xLeft, int yTop, HICON hIcon, int cxWidth, int cyWidth, UINT, HBRUSH, UINT diFlags)
{
    const Icon* icon = Icons().Find(HandleToULong(hIcon));
    if (!icon || !hdc) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    const int cx = cxWidth ? cxWidth : icon->width;
    const int cy = cyWidth ? cyWidth : icon->height;
    const gdi::GdiObject<HDC> source(CreateCompatibleDC(hdc));
    const gdi::ScopedSelect select(source.Get(), icon->mask);
    BOOL ok = TRUE;
    // Mask alone copies; mask and picture combine so the background shows where the mask is set.
    if (diFlags & DI_MASK)
        ok &= StretchBlt(hdc, xLeft, yTop, cx, cy, source.Get(), 0, 0, icon->width, icon->height,
            (diFlags & DI_IMAGE) ? SRCAND : SRCCOPY);
    if (diFlags & DI_IMAGE) {
        SelectObject(source.Get(), icon->colour.Get());
        ok &= StretchBlt(hdc, xLeft, yTop, cx, cy, source.Get(), 0, 0, icon->width, icon->height,
            (diFlags & DI_MASK) ? SRCINVERT : SRCCOPY);
    }
    return ok;
}

BOOL WINAPI DrawIcon(HDC hDC, int X, int Y, HICON hIcon)
{
    return DrawIconEx(hDC, X, Y, hIcon, 0, 0, 0, nullptr, DI_NORMAL);
}

BOOL WINAPI DestroyIcon(HICON hIcon)
{
    const DWORD value = HandleToULong(hIcon);
    const Icon* icon = Icons().Find(value);
    if (!icon) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (!icon->shared)
        Icons().Remove(value);
    return TRUE;
}

HICON WINAPI CreateIconIndirect(PICONINFO piconinfo)
{
    BITMAP mask {};
    if (!piconinfo || !GetObjectA(piconinfo->hbmMask, sizeof mask, &mask)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto icon = std::make_unique<Icon>();
    icon->isIcon = piconinfo->fIcon;
    icon->width = mask.bmWidth;
    // Without a colour picture the mask holds both: the AND half above the XOR half.
    icon->height = piconinfo->hbmColor ? mask.bmHeight : mask.bmHeight / 2;
    icon->hotSpot = piconinfo->fIcon
        ? POINT { icon->width / 2, icon->height / 2 }
        : POINT { static_cast<LONG>(piconinfo->xHotspot), static_cast<LONG>(piconinfo->yHotspot) };
    icon->mask.Reset(CopyBitmap(piconinfo->hbmMask, icon->width, icon->height));
    icon->colour.Reset(piconinfo->hbmColor
            ? CopyBitmap(piconinfo->hbmColor, icon->width, icon->height)
            : CopyBitmap(piconinfo->hbmMask, icon->width, icon->height, icon->height));
    if (!icon->mask || !icon->colour)
        return nullptr;
    return AddIcon(std::move(icon));
}

BOOL WINAPI GetIconInfo(HICON hIcon, PICONINFO piconinfo)
{
    const Icon* icon = Icons().Find(HandleToULong(hIcon));
    if (!icon || !piconinfo) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    piconinfo->fIcon = icon->isIcon;
    piconinfo->xHotspot = static_cast<DWORD>(icon->hotSpot.x);
    piconinfo->yHotspot = static_cast<DWORD>(icon->hotSpot.y);
    piconinfo->hbmMask = CopyBitmap(icon->mask.Get(), icon->width, icon->height);
    piconinfo->hbmColor = CopyBitmap(icon->colour.Get(), icon->width, icon->height);
    return TRUE;
}
