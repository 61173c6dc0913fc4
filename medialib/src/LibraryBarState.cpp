// The library bar's registry state: "Toolbars\LibraryBar<id>" under the product key per user,
// reads falling back to the machine-wide key.
#include "LibraryBarState.h"

#include <classlib/Docking.h>
#include <jv32/Settings.h>
#include <win32/SystemMetrics.h>

#include <algorithm>
#include <array>
#include <cstdio>

namespace zqlib {

namespace {

// Loads and stores the placement of one bar, checking sizes, rectangles and dock ids as they are
// read. A record counts as present once its BarID value can be read, and a value that fails its
// check comes back unset, so the caller keeps its default. The Floating flag decides whether the
// floating rectangle or the docking place is read and written. FloatingRectOnScreen then turns a
// saved or absent rectangle into a position on the present screen.
constexpr ULONG kRoot = HKEY_PRODUCT_USER;
constexpr size_t kMaxLibName = 256;
constexpr LONG kMaxCoordinate = 32767;

// Bar 5 gives "Toolbars\LibraryBar5". The fixed part has 19 characters and an int at most 11, so
// 48 bytes are enough.
std::string KeyOf(UINT barID)
{
    std::array<char, 48> key {};
    std::snprintf(key.data(), key.size(), "Toolbars\\LibraryBar%d", static_cast<int>(barID));
    return key.data();
}

CSize ScreenSize()
{
    return { GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN) };
}

// Both sides must be positive and no larger than the primary screen, so a size saved on a larger
// screen is dropped.
bool FitsScreen(CSize size)
{
    const CSize screen = ScreenSize();
    return size.cx > 0 && size.cy > 0 && size.cx <= screen.cx && size.cy <= screen.cy;
}

std::optional<CSize> ReadSize(const std::string& key, const char* value)
{
    POINT point {};
    if (!ReadKey(kRoot, key.c_str(), value, point) || !FitsScreen(CSize(point.x, point.y)))
        return std::nullopt;
    return CSize(point.x, point.y);
}

// A stored rectangle with its corners in the range of window coordinates and its sides in
// order, so that moving and measuring it cannot overflow.
std::optional<CRect> ReadRect(const std::string& key, const char* value)
{
    RECT rect {};
    if (!ReadKey(kRoot, key.c_str(), value, rect))
        return std::nullopt;
    const auto inRange = [](LONG v) { return v >= -kMaxCoordinate && v <= kMaxCoordinate; };
    if (!inRange(rect.left) || !inRange(rect.top) || !inRange(rect.right) || !inRange(rect.bottom)
        || rect.right < rect.left || rect.bottom < rect.top)
        return std::nullopt;
    return CRect(rect);
}

bool IsDockBarID(ULONG id)
{
    return id == AFX_IDW_DOCKBAR_TOP || id == AFX_IDW_DOCKBAR_BOTTOM || id == AFX_IDW_DOCKBAR_LEFT
        || id == AFX_IDW_DOCKBAR_RIGHT;
}

} // namespace

std::optional<LibraryBarState> ReadLibraryBarState(UINT barID)
{
    const std::string key = KeyOf(barID);
    int savedID = 0;
    // Only the presence of the value matters; it is not compared with barID.
    if (!ReadKey(kRoot, key.c_str(), "BarID", savedID))
        return std::nullopt;
    LibraryBarState state;
    ReadKey(kRoot, key.c_str(), "Visible", state.visible);
    std::array<char, kMaxLibName + 1> lib {};
    if (ReadKey(kRoot, key.c_str(), "SelectedLib", lib.data(), static_cast<ULONG>(lib.size())))
        state.selectedLib = lib.data();
    state.floatingSize = ReadSize(key, "FloatingSize");
    state.dockedSize = ReadSize(key, "DockedSize");
    ReadKey(kRoot, key.c_str(), "Floating", state.floating);
    if (state.floating) {
        state.rectPos = ReadRect(key, "RectPos");
        // Only the size is judged here; a position outside the screen is kept, as
        // FloatingRectOnScreen moves it back.
        if (state.rectPos && !FitsScreen(state.rectPos->Size()))
            state.rectPos.reset();
    } else {
        ULONG id = 0;
        if (ReadKey(kRoot, key.c_str(), "MRUDockID", id) && IsDockBarID(id)) {
            state.mruDockID = id;
            // Read only with a valid dock bar id, because the rectangle is relative to that bar.
            state.mruDockRect = ReadRect(key, "MRUDockRect");
        }
    }
    return state;
}

void WriteLibraryBarState(UINT barID, const LibraryBarState& state)
{
    const std::string key = KeyOf(barID);
    WriteKey(kRoot, key.c_str(), "BarID", static_cast<int>(barID));
    WriteKey(kRoot, key.c_str(), "Visible", state.visible);
    WriteKey(kRoot, key.c_str(), "SelectedLib", state.selectedLib.c_str());
    WriteKey(kRoot, key.c_str(), "Floating", state.floating);
    // An unset size is stored as 0 by 0, which FitsScreen refuses on reading, so it comes back
    // unset.
    const CSize floating = state.floatingSize.value_or(CSize(0, 0));
    const CSize docked = state.dockedSize.value_or(CSize(0, 0));
    WriteKey(kRoot, key.c_str(), "FloatingSize", POINT { floating.cx, floating.cy });
    WriteKey(kRoot, key.c_str(), "DockedSize", POINT { docked.cx, docked.cy });
    if (state.floating) {
        WriteKey(kRoot, key.c_str(), "RectPos", RECT(state.rectPos.value_or(CRect(0, 0, 0, 0))));
    } else {
        WriteKey(kRoot, key.c_str(), "MRUDockRect", RECT(state.mruDockRect.value_or(CRect(0, 0, 0, 0))));
        WriteKey(kRoot, key.c_str(), "MRUDockID", static_cast<ULONG>(state.mruDockID.value_or(0)));
    }
}

CRect FloatingRectOnScreen(const std::optional<CRect>& saved, CSize frameSize)
{
    const CSize screen = ScreenSize();
    if (!saved) {
        const CPoint topLeft((screen.cx - frameSize.cx) / 2, (screen.cy - frameSize.cy) / 2);
        return CRect(topLeft, frameSize);
    }
    const CSize size = saved->Size();
    // On a screen 1024 wide, a frame 200 wide saved at 900 moves to 824, and one saved at -30
    // moves to 0. The inner max keeps the upper bound from falling below 0 for a frame wider than
    // the screen, as std::clamp requires ordered bounds.
    const LONG left = std::clamp<LONG>(saved->left, 0, std::max<LONG>(0, screen.cx - size.cx));
    const LONG top = std::clamp<LONG>(saved->top, 0, std::max<LONG>(0, screen.cy - size.cy));
    return CRect(CPoint(left, top), size);
}

} // namespace zqlib
