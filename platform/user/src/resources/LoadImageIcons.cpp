// Icons and cursors: loaded from a module's group directories, made with CreateIconIndirect,
// and drawn as an AND mask and an XOR colour picture.
#include "resources/LoadImage.h"

#include <platform/HandleTable.h>
#include <pravane/gdi/Guards.h>
#include <pravane/kernel/ByteReader.h>
#include <pravane/kernel/Corruption.h>
#include <pravane/kernel/ExportBoundary.h>
#include <pravane/user/Guards.h>
#include <win32/Painting.h>
#include <win32/Resources.h>
#include <win32/WinError.h>

#include <cstdlib>
#include <map>
#include <mutex>
#include <optional>
#include <span>
#include <vector>

namespace {

constexpr int kDefaultIconSize = 32;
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
    info.header.biHeight = dib.topDown ? -dib.height : dib.height;
    info.header.biBitCount = 1;
    info.header.biCompression = BI_RGB;
    info.header.biSizeImage = 0;
    info.header.biClrUsed = 2;
    info.colours[1] = { 0xFF, 0xFF, 0xFF, 0 };
    const user::WindowDC screen(nullptr);
    return CreateDIBitmap(screen.Get(), &info.header, CBM_INIT, dib.Bytes() + dib.maskOffset,
        reinterpret_cast<const BITMAPINFO*>(&info), DIB_RGB_COLORS);
}

// One picture of an icon or cursor group's directory.
struct GroupEntry {
    int width = 0;
    int height = 0;
    WORD bitCount = 0;
    WORD id = 0;
};

bool ReadGroupEntry(kernel::ByteReader& in, bool cursor, GroupEntry& entry)
{
    // Icon entries give bytes of width and height (0 for 256); cursor entries give words, the
    // height counting the mask's rows too.
    WORD planes = 0, width = 0, height = 0;
    DWORD bytes = 0;
    if (cursor) {
        if (!in.ReadU16LE(width) || !in.ReadU16LE(height))
            return false;
        height /= 2;
    } else {
        BYTE narrow = 0, low = 0, colours = 0, reserved = 0;
        if (!in.ReadU8(narrow) || !in.ReadU8(low) || !in.ReadU8(colours) || !in.ReadU8(reserved))
            return false;
        width = narrow ? narrow : 256;
        height = low ? low : 256;
    }
    if (!in.ReadU16LE(planes) || !in.ReadU16LE(entry.bitCount) || !in.ReadU32LE(bytes)
        || !in.ReadU16LE(entry.id))
        return false;
    entry.width = width;
    entry.height = height;
    return true;
}

// The pictures an icon or cursor group's directory lists.
std::optional<std::vector<GroupEntry>> ReadGroupDirectory(std::span<const BYTE> group, bool cursor)
{
    kernel::ByteReader in(group);
    WORD reserved = 0, type = 0, count = 0;
    if (!in.ReadU16LE(reserved) || !in.ReadU16LE(type) || !in.ReadU16LE(count) || reserved != 0
        || type != (cursor ? 2 : 1))
        return kernel::Corrupt("not an icon or cursor directory");
    if (!in.FitsRecords(count, kGroupEntrySize))
        return kernel::Corrupt("directory counts more pictures than it holds");
    std::vector<GroupEntry> entries(count);
    for (GroupEntry& e : entries)
        if (!ReadGroupEntry(in, cursor, e))
            return kernel::Corrupt("directory entry cut short");
    return entries;
}

// The id of the picture nearest cx × cy, preferring more colours on a tie; 0 when there is none.
WORD NearestPicture(const std::vector<GroupEntry>& entries, int cx, int cy)
{
    WORD best = 0;
    long bestDistance = 0;
    int bestBits = 0;
    for (const GroupEntry& e : entries) {
        const long distance = std::labs(e.width - cx) + std::labs(e.height - cy);
        if (!best || distance < bestDistance || (distance == bestDistance && e.bitCount > bestBits)) {
            best = e.id;
            bestDistance = distance;
            bestBits = e.bitCount;
        }
    }
    return best;
}

// A cursor's picture starts with its hot spot.
bool ReadHotSpot(kernel::ByteReader& in, POINT& hotSpot)
{
    WORD x = 0, y = 0;
    if (!in.ReadU16LE(x) || !in.ReadU16LE(y))
        return kernel::Corrupt("cursor hot spot cut short");
    hotSpot = { x, y };
    return true;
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
        kernel::ByteReader in(std::span(data, data ? size : 0));
        if (!ReadHotSpot(in, icon->hotSpot))
            return nullptr;
        data += in.Offset();
        size -= static_cast<DWORD>(in.Offset());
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
    const auto* directory = static_cast<const BYTE*>(LockResource(LoadResource(module, group)));
    const std::optional<std::vector<GroupEntry>> entries
        = ReadGroupDirectory(std::span(directory, directory ? SizeofResource(module, group) : 0), cursor);
    const WORD picture
        = entries ? NearestPicture(*entries, cx ? cx : kDefaultIconSize, cy ? cy : kDefaultIconSize) : 0;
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
    return kernel::ExportBoundary(static_cast<HICON>(nullptr), [&]() -> HICON {
        if (!hInstance || !lpIconName)
            return nullptr; // the system's own icons are not offered
        return LoadIconOrCursor(hInstance, lpIconName, false, 0, 0, true);
    });
}

HANDLE WINAPI LoadImageA(HINSTANCE hInst, LPCSTR name, UINT type, int cx, int cy, UINT fuLoad)
{
    return kernel::ExportBoundary(static_cast<HANDLE>(nullptr), [&]() -> HANDLE {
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
    });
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
    BOOL ok = TRUE;
    // Mask alone copies; mask and picture combine so the background shows where the mask is set.
    if (diFlags & DI_MASK) {
        const gdi::ScopedSelect select(source.Get(), icon->mask);
        ok &= StretchBlt(hdc, xLeft, yTop, cx, cy, source.Get(), 0, 0, icon->width, icon->height,
            (diFlags & DI_IMAGE) ? SRCAND : SRCCOPY);
    }
    if (diFlags & DI_IMAGE) {
        const gdi::ScopedSelect select(source.Get(), icon->colour);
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
    return kernel::ExportBoundary(static_cast<HICON>(nullptr), [&]() -> HICON {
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
    });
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
