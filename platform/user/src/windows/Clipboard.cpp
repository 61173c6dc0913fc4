// The in-process clipboard.
#include <win32/Clipboard.h>

#include <platform/ClipboardFormats.h>
#include <pravane/kernel/ByteReader.h>
#include <pravane/kernel/ExportBoundary.h>
#include <pravane/kernel/Guards.h>
#include <win32/GdiMetafiles.h>
#include <win32/Memory.h>
#include <win32/WinError.h>
#include <win32/Window.h>

#include "windows/Atoms.h"
#include "windows/WindowLifetime.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <span>
#include <vector>

namespace {

struct Entry {
    UINT format;
    HANDLE data; // null: rendered on request
};

struct Clipboard {
    bool open = false;
    HWND opener = nullptr;
    HWND owner = nullptr;
    std::vector<Entry> entries; // in the order they were set
    std::map<UINT, user::ClipboardReleaser> releasers;
};

Clipboard& State()
{
    static Clipboard clipboard;
    return clipboard;
}

// A metafile picture owns the metafile it names: after the mapping mode and the extents, its
// 32-bit handle.
void ReleaseMetafilePicture(HANDLE data)
{
    constexpr size_t kHandleOffset = 12;
    const kernel::GlobalMemory block(data);
    const kernel::GlobalLockGuard lock(data);
    if (const BYTE* record = lock.As<const BYTE>()) {
        kernel::ByteReader in(std::span(record, GlobalSize(data)));
        DWORD metafile = 0;
        if (in.Skip(kHandleOffset) && in.ReadU32LE(metafile))
            DeleteMetaFile(static_cast<HMETAFILE>(ULongToHandle(metafile)));
    }
}

void Release(UINT format, HANDLE data)
{
    if (!data)
        return;
    const auto& releasers = State().releasers;
    if (auto it = releasers.find(format); it != releasers.end())
        it->second(data);
    else if (format == CF_METAFILEPICT)
        ReleaseMetafilePicture(data);
    else
        GlobalFree(data);
}

auto FindEntry(UINT format)
{
    auto& entries = State().entries;
    return std::find_if(
        entries.begin(), entries.end(), [format](const Entry& e) { return e.format == format; });
}

// Memory handles only: a raw pointer or a stale handle never enters the clipboard.
bool IsGlobalHandle(HANDLE data)
{
    return data && GlobalFlags(data) != GMEM_INVALID_HANDLE;
}

// A destroyed owner leaves its data behind, ownerless; a destroyed opener closes the clipboard.
const bool g_watchesWindows = [] {
    user::WindowGoneObservers().push_back([](HWND hwnd) {
        Clipboard& clipboard = State();
        if (clipboard.owner == hwnd)
            clipboard.owner = nullptr;
        if (clipboard.open && clipboard.opener == hwnd) {
            clipboard.open = false;
            clipboard.opener = nullptr;
        }
    });
    return true;
}();

} // namespace

namespace user {

void SetClipboardReleaser(UINT format, ClipboardReleaser releaser)
{
    State().releasers[format] = releaser;
}

} // namespace user

BOOL WINAPI OpenClipboard(HWND hWndNewOwner)
{
    Clipboard& clipboard = State();
    if (hWndNewOwner && !IsWindow(hWndNewOwner))
        return FALSE;
    if (clipboard.open) {
        // Opening again from the same window is allowed; anyone else waits.
        if (clipboard.opener == hWndNewOwner)
            return TRUE;
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    clipboard.open = true;
    clipboard.opener = hWndNewOwner;
    return TRUE;
}

BOOL WINAPI CloseClipboard()
{
    Clipboard& clipboard = State();
    if (!clipboard.open)
        return FALSE;
    clipboard.open = false;
    clipboard.opener = nullptr;
    return TRUE;
}

BOOL WINAPI EmptyClipboard()
{
    Clipboard& clipboard = State();
    if (!clipboard.open)
        return FALSE;
    const HWND previous = clipboard.owner;
    if (previous && IsWindow(previous))
        SendMessageA(previous, WM_DESTROYCLIPBOARD, 0, 0);
    std::vector<Entry> old;
    old.swap(clipboard.entries);
    for (const Entry& e : old)
        Release(e.format, e.data);
    clipboard.owner = clipboard.opener;
    return TRUE;
}

HANDLE WINAPI SetClipboardData(UINT uFormat, HANDLE hMem)
{
    return kernel::ExportBoundary(static_cast<HANDLE>(nullptr), [&]() -> HANDLE {
        Clipboard& clipboard = State();
        if (!clipboard.open || uFormat == 0 || (hMem && !IsGlobalHandle(hMem))) {
            SetLastError(clipboard.open ? ERROR_INVALID_PARAMETER : ERROR_CLIPBOARD_NOT_OPEN);
            return nullptr;
        }
        if (auto it = FindEntry(uFormat); it != clipboard.entries.end()) {
            if (it->data != hMem)
                Release(it->format, it->data);
            it->data = hMem;
        } else {
            clipboard.entries.push_back({ uFormat, hMem });
        }
        return hMem;
    });
}

HANDLE WINAPI GetClipboardData(UINT uFormat)
{
    Clipboard& clipboard = State();
    if (!clipboard.open) {
        SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
        return nullptr;
    }
    auto it = FindEntry(uFormat);
    if (it == clipboard.entries.end())
        return nullptr;
    if (!it->data && clipboard.owner && IsWindow(clipboard.owner)) {
        // Delayed rendering: the owner answers with SetClipboardData while we wait.
        SendMessageA(clipboard.owner, WM_RENDERFORMAT, uFormat, 0);
        it = FindEntry(uFormat);
        if (it == clipboard.entries.end())
            return nullptr;
    }
    return it->data;
}

BOOL WINAPI IsClipboardFormatAvailable(UINT format)
{
    return FindEntry(format) != State().entries.end();
}

int WINAPI CountClipboardFormats()
{
    return static_cast<int>(State().entries.size());
}

UINT WINAPI EnumClipboardFormats(UINT format)
{
    const auto& entries = State().entries;
    if (format == 0)
        return entries.empty() ? 0 : entries.front().format;
    auto it = FindEntry(format);
    if (it == entries.end() || it + 1 == entries.end())
        return 0;
    return (it + 1)->format;
}

UINT WINAPI RegisterClipboardFormatA(LPCSTR lpszFormat)
{
    return kernel::ExportBoundary(
        static_cast<UINT>(0), [&]() -> UINT { return lpszFormat ? user::AddStringAtom(lpszFormat) : 0; });
}

int WINAPI GetClipboardFormatNameA(UINT format, LPSTR lpszFormatName, int cchMaxCount)
{
    return kernel::ExportBoundary(0, [&]() -> int {
        const std::optional<std::string> name = user::StringAtomName(format);
        if (!name || !lpszFormatName || cchMaxCount <= 0)
            return 0;
        const size_t n = std::min(name->size(), static_cast<size_t>(cchMaxCount) - 1);
        std::memcpy(lpszFormatName, name->data(), n);
        lpszFormatName[n] = '\0';
        return static_cast<int>(n);
    });
}

HWND WINAPI GetClipboardOwner()
{
    return State().owner;
}

HWND WINAPI GetOpenClipboardWindow()
{
    return State().open ? State().opener : nullptr;
}
