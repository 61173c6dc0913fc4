// The ruler library's exports: creating, moving and destroying a ruler set, its zero point, marks,
// scales and scrolling.
#include "RulerLayout.h"
#include "RulerPaint.h"
#include "RulerRecord.h"

#include <pravane/gdi/Rects.h>
#include <pravane/kernel/ExportBoundary.h>

#include <algorithm>
#include <climits>
#include <cstring>

namespace rulebar {

namespace {

// The sum is taken in 64 bits and clamped, so a zero point pushed past the LONG range stays at the
// limit instead of wrapping to the other end: 2147483000 + 1000 gives 2147483647.
LONG SaturatingAdd(LONG value, LONG delta)
{
    const long long sum = static_cast<long long>(value) + delta;
    return static_cast<LONG>(std::clamp<long long>(sum, INT_MIN, INT_MAX));
}

// True for the top and bottom codes and for any code that names no side, so side 0 passes both
// this test and TouchesY and changes both axes.
bool TouchesX(BYTE side)
{
    return side != VX_RULER_LEFT && side != VX_RULER_RIGHT;
}
bool TouchesY(BYTE side)
{
    return side != VX_RULER_TOP && side != VX_RULER_BOTTOM;
}

// The window starts with no size; ApplyLayout places it once the record is attached. The corner
// and both side rulers share this class, parent and id.
HWND CreateRulerWindow(HWND parent, const VX_RULER& record, int id)
{
    DWORD style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | (record.border ? WS_BORDER : 0);
    return CreateWindowExA(0, kRulerClass, "", style, 0, 0, 0, 0, parent,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleA(nullptr), nullptr);
}

// A face is a child of its side ruler, so destroying the side ruler destroys the face too.
HWND CreateFace(HWND ruler)
{
    return CreateWindowExA(0, kFaceClass, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 0, 0, ruler,
        nullptr, GetModuleHandleA(nullptr), nullptr);
}

// The record keeps the faces, not the side rulers around them, so a side ruler is reached as its
// face's parent.
HWND SideRuler(HWND face)
{
    return face ? GetParent(face) : nullptr;
}

bool MoveTo(HWND window, const RECT& place, BOOL repaint)
{
    return MoveWindow(window, place.left, place.top, gdi::Width(place), gdi::Height(place), repaint);
}

// Scrolls one face along the ruler with the marks out of the way, so that the repaint of what the
// scroll uncovers draws none, and puts them back over the whole of both faces afterwards.
void ScrollFace(VX_RULER& record, HWND face, int dx, int dy)
{
    if (!face)
        return;
    // Copied first, because lastMark is about to be replaced by the hiding point.
    const POINT mark = record.lastMark;
    // INT_MIN falls before the start of a face, where DrawMarkLine draws nothing. A line left on
    // the face would be scrolled along with the pixels, and the XOR meant to erase it would miss
    // it.
    MoveMarks(record, { INT_MIN, INT_MIN });
    ScrollWindowEx(face, dx, dy, nullptr, nullptr, nullptr, nullptr, SW_INVALIDATE);
    // The uncovered strip has to be painted now, while the mark is hidden; a paint after the next
    // line would XOR the mark into the strip a second time.
    UpdateWindow(face);
    MoveMarks(record, mark);
}

} // namespace

void SizeLabelFont(VX_RULER& record)
{
    // VX_FontProc overwrites record.font during the enumeration, so the name searched for is a
    // copy that stays unchanged.
    char faceName[LF_FACESIZE];
    std::memcpy(faceName, record.font.lfFaceName, LF_FACESIZE);
    faceName[kMaxFaceName] = '\0';
    HDC screen = GetDC(nullptr);
    EnumFontFamiliesA(screen, faceName, VX_FontProc, reinterpret_cast<LPARAM>(&record));
    ReleaseDC(nullptr, screen);
    record.font.lfFaceName[kMaxFaceName] = '\0';
    // The font found brings its own size; height and width are replaced here to fit the rulers. A
    // height of 22 gives a width of 22 * 5 / 16 = 6.
    record.font.lfHeight
        = LabelFontHeight(record, ScreenDpi(), GetSystemMetrics(SM_CXBORDER), GetSystemMetrics(SM_CYBORDER));
    record.font.lfWidth = record.font.lfHeight * 5 / 16;
}

bool ApplyLayout(VX_RULER& record, BOOL repaint)
{
    // A refused layout returns before the font or a window has changed.
    const auto rects = LayOutRuler(record, ScreenDpi());
    if (!rects)
        return false;
    // The font is sized before the windows move, since a move with repaint can paint the faces at
    // once and PaintFace reads record.font.
    SizeLabelFont(record);
    bool moved = MoveTo(record.hwndCorner, rects->corner, repaint);
    // MoveTo stands left of && so that it runs even after an earlier move failed; the result is
    // true only if all three succeed.
    moved = MoveTo(SideRuler(record.hwndHorizontal), rects->horizontal, repaint) && moved;
    moved = MoveTo(SideRuler(record.hwndVertical), rects->vertical, repaint) && moved;
    return moved;
}

} // namespace rulebar

using rulebar::LockedRecord;

RULEBAR32_API HWND VX_CreateRuler(HWND parent, RECT* area, int thickness, int bevel, LONG xScale, LONG yScale,
    POINT* zero, BYTE horizontalSide, BYTE verticalSide, int border, int uprightLabels, const char* faceName,
    int id)
{
    return kernel::ExportBoundary<HWND>(nullptr, [&]() -> HWND {
        if (!area || !zero)
            return nullptr;
        // This record lasts only for the call. The set lives on in the copy that
        // VX_CreateRulerIndirect keeps, so the caller reaches it through the returned corner
        // window.
        VX_RULER record = rulebar::MakeRulerRecord(*area, thickness, bevel, xScale, yScale, *zero,
            horizontalSide, verticalSide, border, uprightLabels, faceName);
        return VX_CreateRulerIndirect(parent, &record, id);
    });
}

RULEBAR32_API HWND VX_CreateRulerIndirect(HWND parent, VX_RULER* record, int id)
{
    return kernel::ExportBoundary<HWND>(nullptr, [&]() -> HWND {
        // The layout is tried before a window exists, so a scale of 0 or a negative thickness is
        // refused with nothing to undo.
        if (!record || !rulebar::LayOutRuler(*record, rulebar::ScreenDpi()))
            return nullptr;
        // Each creation depends on the one before it, and the memory comes last. A non-null block
        // therefore means that all five windows exist.
        HWND corner = rulebar::CreateRulerWindow(parent, *record, id);
        HWND horizontal = corner ? rulebar::CreateRulerWindow(parent, *record, id) : nullptr;
        HWND vertical = horizontal ? rulebar::CreateRulerWindow(parent, *record, id) : nullptr;
        HWND horizontalFace = vertical ? rulebar::CreateFace(horizontal) : nullptr;
        HWND verticalFace = horizontalFace ? rulebar::CreateFace(vertical) : nullptr;
        HLOCAL block = verticalFace ? LocalAlloc(LMEM_MOVEABLE | LMEM_ZEROINIT, sizeof(VX_RULER)) : nullptr;
        // The faces are missing from the list because they go with their parents, and no memory
        // needs freeing because the block is what failed or was never asked for.
        if (!block) {
            // Leave nothing half made behind.
            for (HWND window : { vertical, horizontal, corner }) {
                if (window)
                    DestroyWindow(window);
            }
            return nullptr;
        }
        // The handles go into the caller's record first, so the copy made below holds them as
        // well.
        record->hwndHorizontal = horizontalFace;
        record->hwndVertical = verticalFace;
        record->hwndCorner = corner;
        auto* kept = static_cast<VX_RULER*>(LocalLock(block));
        *kept = *record;
        const BYTE sides[] = { 0, record->horizontalSide, record->verticalSide };
        const HWND rulers[] = { corner, horizontal, vertical };
        for (int i = 0; i < 3; ++i) {
            // All three windows share one block, and each must hold it before ApplyLayout moves
            // them, so that messages sent by the move can find the record.
            SetWindowLongPtrA(rulers[i], rulebar::kRecordOffset, reinterpret_cast<LONG_PTR>(block));
            SetWindowLongPtrA(rulers[i], rulebar::kSideOffset, sides[i]);
        }
        rulebar::ApplyLayout(*kept, TRUE);
        // ApplyLayout sized the font in the kept copy only; this hands the result back to the
        // caller's record.
        record->font = kept->font;
        LocalUnlock(block);
        return corner;
    });
}

RULEBAR32_API int VX_MoveRuler(HWND ruler, RECT* area, int repaint)
{
    return kernel::ExportBoundary(0, [&] {
        LockedRecord record { ruler };
        if (!record || !area)
            return 0;
        // The new area stays in the record even when a window fails to move and the call returns
        // 0.
        record->area = *area;
        return rulebar::ApplyLayout(*record, repaint) ? 1 : 0;
    });
}

RULEBAR32_API void VX_DestroyRuler(HWND ruler)
{
    kernel::ExportBoundary([&] {
        // The handle is read while the window still exists, because its window memory goes with
        // it. A window without a record is left alone.
        HLOCAL block = reinterpret_cast<HLOCAL>(GetWindowLongPtrA(ruler, rulebar::kRecordOffset));
        if (!block)
            return;
        HWND sides[2] = {};
        // The lock lasts only for this block: the side rulers are noted here, then the record is
        // unlocked before the windows are destroyed.
        if (LockedRecord record { ruler }) {
            sides[0] = rulebar::SideRuler(record->hwndHorizontal);
            sides[1] = rulebar::SideRuler(record->hwndVertical);
        }
        for (HWND side : sides) {
            if (side)
                DestroyWindow(side);
        }
        DestroyWindow(ruler);
        // Freed last, since the windows hold this handle and may still handle messages while they
        // are being destroyed.
        LocalFree(block);
    });
}

RULEBAR32_API void VX_ShowRulerMark(HWND ruler, POINT* point)
{
    kernel::ExportBoundary([&] {
        // The point is in screen coordinates; each face subtracts its own origin when it draws the
        // line.
        if (LockedRecord record { ruler }; record && point)
            rulebar::MoveMarks(*record, *point);
    });
}

RULEBAR32_API int VX_GetRulerZero(HWND ruler, POINT* zero)
{
    return kernel::ExportBoundary(0, [&] {
        LockedRecord record { ruler };
        if (!record || !zero)
            return 0;
        *zero = record->zero;
        return 1;
    });
}

// Only the record changes, in screen coordinates. The faces show the new zero when they are next
// painted, for example through VX_UpdateRuler.
RULEBAR32_API void VX_SetRulerZero(HWND ruler, POINT* point, BYTE side)
{
    kernel::ExportBoundary([&] {
        LockedRecord record { ruler };
        if (!record || !point)
            return;
        if (rulebar::TouchesX(side))
            record->zero.x = point->x;
        if (rulebar::TouchesY(side))
            record->zero.y = point->y;
    });
}

// Moves the zero by a distance without scrolling or repainting, unlike VX_ScrollRuler, which also
// moves the pixels.
RULEBAR32_API void VX_ShiftRulerZero(HWND ruler, SIZE* delta, BYTE side)
{
    kernel::ExportBoundary([&] {
        LockedRecord record { ruler };
        if (!record || !delta)
            return;
        if (rulebar::TouchesX(side))
            record->zero.x = rulebar::SaturatingAdd(record->zero.x, delta->cx);
        if (rulebar::TouchesY(side))
            record->zero.y = rulebar::SaturatingAdd(record->zero.y, delta->cy);
    });
}

RULEBAR32_API void VX_ScrollRuler(HWND ruler, SIZE* delta, BYTE side)
{
    kernel::ExportBoundary([&] {
        LockedRecord record { ruler };
        if (!record || !delta)
            return;
        // A scroll needs one definite side: a code such as 0 does nothing here, while it means
        // both axes in VX_SetRulerZero and VX_ShiftRulerZero.
        if (side == VX_RULER_LEFT || side == VX_RULER_RIGHT) {
            // The zero moves first because ScrollFace paints the uncovered strip at once. Zero and
            // pixels move by the same distance, so the ticks already drawn stay correct.
            record->zero.y = rulebar::SaturatingAdd(record->zero.y, delta->cy);
            rulebar::ScrollFace(*record, record->hwndVertical, 0, delta->cy);
        } else if (side == VX_RULER_TOP || side == VX_RULER_BOTTOM) {
            record->zero.x = rulebar::SaturatingAdd(record->zero.x, delta->cx);
            rulebar::ScrollFace(*record, record->hwndHorizontal, delta->cx, 0);
        }
    });
}

RULEBAR32_API int VX_RulerScaling(HWND ruler, LONG xScale, LONG yScale)
{
    return kernel::ExportBoundary(0, [&] {
        LockedRecord record { ruler };
        // A scale of 0 or below leaves its axis as it is, so (2000, 0) changes only x; the call
        // fails when neither is above 0. This keeps both stored scales positive, as LayOutRuler
        // requires.
        if (!record || (xScale <= 0 && yScale <= 0))
            return 0;
        if (xScale > 0)
            record->xScale = xScale;
        if (yScale > 0)
            record->yScale = yScale;
        return 1;
    });
}

RULEBAR32_API void VX_UpdateRuler(HWND ruler, BYTE side, int update)
{
    kernel::ExportBoundary([&] {
        HWND faces[2] = {};
        bool erase = false;
        // The window handles are copied out under the lock, which ends before UpdateWindow below
        // runs the window procedures.
        if (LockedRecord record { ruler }) {
            if (rulebar::IsVerticalSide(side)) {
                faces[0] = record->hwndVertical;
            } else if (side == VX_RULER_TOP || side == VX_RULER_BOTTOM) {
                faces[0] = record->hwndHorizontal;
            } else {
                // A code that names no side refreshes both faces, and only then is their
                // background erased as well.
                faces[0] = record->hwndHorizontal;
                faces[1] = record->hwndVertical;
                erase = true;
            }
        } else {
            return;
        }
        InvalidateRect(ruler, nullptr, FALSE);
        for (HWND face : faces) {
            if (face)
                InvalidateRect(face, nullptr, erase);
        }
        // UpdateWindow paints before this call returns; without it the invalid areas wait for the
        // next WM_PAINT.
        if (update) {
            UpdateWindow(ruler);
            for (HWND face : faces) {
                if (face)
                    UpdateWindow(face);
            }
        }
    });
}

RULEBAR32_API int CALLBACK VX_FontProc(const LOGFONTA* font, const TEXTMETRICA*, DWORD, LPARAM record)
{
    if (font && record)
        reinterpret_cast<VX_RULER*>(record)->font = *font;
    // Returning 0 ends the enumeration, so the first font reported is the one kept.
    return 0;
}
