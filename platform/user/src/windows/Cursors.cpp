// Cursors: the system cursors, the current cursor, its show count and position.
#include <win32/Cursors.h>

#include <win32/Resources.h>

#include <platform/HandleTable.h>
#include <pravane/kernel/ExportBoundary.h>
#include "windows/UiEventReport.h"

#include "windows/WindowObject.h"

#include <algorithm>
#include <array>

namespace {

struct Cursor {
    WORD systemId = 0; // IDC_ value of a system cursor; 0 for a module's own
};

kernel::HandleTable<Cursor>& CursorTable()
{
    static kernel::HandleTable<Cursor> table(kernel::HandleKind::Cursor);
    return table;
}

constexpr std::array<WORD, 14> kSystemIds
    = { 32512, 32513, 32514, 32515, 32516, 32642, 32643, 32644, 32645, 32646, 32648, 32649, 32650, 32651 };

HCURSOR g_current = nullptr;
int g_showCount = 0;
POINT g_position { 0, 0 };

HCURSOR SystemCursor(WORD id)
{
    // One shared handle per system cursor, made on first use; they are never destroyed.
    static std::array<HCURSOR, kSystemIds.size()> handles {};
    auto it = std::find(kSystemIds.begin(), kSystemIds.end(), id);
    if (it == kSystemIds.end())
        return nullptr;
    HCURSOR& handle = handles[static_cast<size_t>(it - kSystemIds.begin())];
    if (!handle)
        handle = kernel::MakeHandle<HCURSOR>(CursorTable().Add(std::make_unique<Cursor>(Cursor { id })));
    return handle;
}

// The IDC_ value of a system cursor; 0 for other cursors and stale handles.
WORD SystemCursorId(HCURSOR cursor)
{
    const Cursor* c = CursorTable().Find(HandleToULong(cursor));
    return c ? c->systemId : 0;
}

} // namespace

HCURSOR WINAPI LoadCursorA(HINSTANCE hInstance, LPCSTR lpCursorName)
{
    return kernel::ExportBoundary(static_cast<HCURSOR>(nullptr), [&]() -> HCURSOR {
        if (!hInstance)
            return IS_INTRESOURCE(lpCursorName)
                ? SystemCursor(LOWORD(reinterpret_cast<ULONG_PTR>(lpCursorName)))
                : nullptr;
        // A module's cursors are loaded once and shared, as the platform does for LoadCursor.
        return static_cast<HCURSOR>(LoadImageA(hInstance, lpCursorName, IMAGE_CURSOR, 0, 0, LR_SHARED));
    });
}

HCURSOR WINAPI SetCursor(HCURSOR hCursor)
{
    const HCURSOR previous = g_current;
    g_current = hCursor;
    if (hCursor != previous)
        user::NotifyUiEvent({ user::UiEventKind::Cursor, {}, {}, SystemCursorId(hCursor), 0 });
    return previous;
}

HCURSOR WINAPI GetCursor()
{
    return g_current;
}

int WINAPI ShowCursor(BOOL bShow)
{
    g_showCount += bShow ? 1 : -1;
    return g_showCount;
}

BOOL WINAPI GetCursorPos(LPPOINT lpPoint)
{
    if (!lpPoint)
        return FALSE;
    *lpPoint = g_position;
    return TRUE;
}

BOOL WINAPI SetCursorPos(int X, int Y)
{
    const SIZE screen = user::ScreenSize();
    g_position = { std::clamp(X, 0, static_cast<int>(screen.cx) - 1),
        std::clamp(Y, 0, static_cast<int>(screen.cy) - 1) };
    return TRUE;
}

BOOL WINAPI DestroyCursor(HCURSOR hCursor)
{
    const Cursor* c = CursorTable().Find(HandleToULong(hCursor));
    if (!c)
        return DestroyIcon(hCursor); // a cursor made from resources or pictures is an icon object
    if (c->systemId)
        return TRUE; // shared system cursors stay
    return CursorTable().Remove(HandleToULong(hCursor)) != nullptr;
}
