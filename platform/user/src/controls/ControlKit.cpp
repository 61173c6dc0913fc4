// Pieces the control classes share: notifications, colours, fonts, the painting guard and drawing.
#include <platform/ControlKit.h>

#include "windows/Painting.h"

#include <win32/Painting.h>
#include <win32/SystemMetrics.h>

#include <pravane/gdi/Rects.h>

#include <algorithm>
#include <cctype>

namespace user {

namespace {

RECT ClientRectOf(HWND hwnd)
{
    RECT rc {};
    GetClientRect(hwnd, &rc);
    return rc;
}

} // namespace

void NotifyParent(HWND control, int code)
{
    const HWND parent = GetParent(control);
    if (!parent)
        return;
    SendMessageA(parent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(control), static_cast<WORD>(code)),
        reinterpret_cast<LPARAM>(control));
}

LRESULT NotifyParent(HWND control, NMHDR& header, UINT code)
{
    const HWND parent = GetParent(control);
    if (!parent)
        return 0;
    header.hwndFrom = control;
    header.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(control));
    header.code = code;
    return SendMessageA(parent, WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header));
}

HBRUSH ControlColor(HWND control, HDC hdc, UINT ctlColorMessage)
{
    const HWND parent = GetParent(control);
    LRESULT brush = 0;
    if (parent)
        brush = SendMessageA(
            parent, ctlColorMessage, reinterpret_cast<WPARAM>(hdc), reinterpret_cast<LPARAM>(control));
    if (!brush)
        brush = DefaultControlColor(hdc, ctlColorMessage);
    return reinterpret_cast<HBRUSH>(brush);
}

std::string WindowText(HWND hwnd)
{
    const int length = GetWindowTextLengthA(hwnd);
    std::string text(static_cast<size_t>(std::max(length, 0)) + 1, '\0');
    const int got = GetWindowTextA(hwnd, text.data(), static_cast<int>(text.size()));
    text.resize(static_cast<size_t>(std::max(got, 0)));
    return text;
}

char MnemonicOf(std::string_view text)
{
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '&')
            continue;
        if (text[i + 1] != '&')
            return static_cast<char>(std::tolower(static_cast<unsigned char>(text[i + 1])));
        ++i; // "&&" shows one ampersand
    }
    return 0;
}

ControlPaint::ControlPaint(HWND hwnd, HFONT font)
    : m_paint(hwnd)
    , m_client(ClientRectOf(hwnd))
    , m_font(m_paint.Get(), FontOrSystem(font))
{
}

HFONT FontOrSystem(HFONT font)
{
    return font ? font : static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
}

TextMeasureDC::TextMeasureDC(HFONT font)
    : m_dc(CreateCompatibleDC(nullptr))
    , m_font(m_dc.Get(), FontOrSystem(font))
{
}

void FillSysColor(HDC hdc, const RECT& rc, int color)
{
    FillRect(hdc, &rc, GetSysColorBrush(color));
}

void DrawButtonFace(HDC hdc, RECT rc, bool pressed)
{
    FillSysColor(hdc, rc, COLOR_BTNFACE);
    DrawEdge(hdc, &rc, pressed ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
}

void DrawArrow(HDC hdc, const RECT& box, ArrowDirection direction, bool enabled)
{
    const int w = gdi::Width(box);
    const int h = gdi::Height(box);
    const int size = std::max(2, std::min(w, h) / 4); // half the base of the triangle
    const int cx = box.left + w / 2;
    const int cy = box.top + h / 2;
    POINT pts[3];
    switch (direction) {
    case ArrowDirection::Up:
        pts[0] = { cx - size, cy + size / 2 }, pts[1] = { cx + size, cy + size / 2 },
        pts[2] = { cx, cy - size / 2 - 1 };
        break;
    case ArrowDirection::Down:
        pts[0] = { cx - size, cy - size / 2 }, pts[1] = { cx + size, cy - size / 2 },
        pts[2] = { cx, cy + size / 2 + 1 };
        break;
    case ArrowDirection::Left:
        pts[0] = { cx + size / 2, cy - size }, pts[1] = { cx + size / 2, cy + size },
        pts[2] = { cx - size / 2 - 1, cy };
        break;
    case ArrowDirection::Right:
        pts[0] = { cx - size / 2, cy - size }, pts[1] = { cx - size / 2, cy + size },
        pts[2] = { cx + size / 2 + 1, cy };
        break;
    }
    const COLORREF color = GetSysColor(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT);
    const gdi::GdiObject<HBRUSH> brush(CreateSolidBrush(color));
    const gdi::GdiObject<HPEN> pen(CreatePen(PS_SOLID, 1, color));
    const gdi::ScopedSelect brushSelection(hdc, brush);
    const gdi::ScopedSelect penSelection(hdc, pen);
    Polygon(hdc, pts, 3);
}

void DrawControlText(HDC hdc, std::string_view text, RECT rc, UINT format, bool enabled)
{
    const int oldMode = SetBkMode(hdc, TRANSPARENT);
    const int length = static_cast<int>(text.size());
    if (enabled) {
        DrawTextA(hdc, text.data(), length, &rc, format);
    } else {
        // Etched: a highlight copy one pixel down and right under the shadow-coloured text.
        const COLORREF oldColor = SetTextColor(hdc, GetSysColor(COLOR_BTNHIGHLIGHT));
        RECT shifted = Offset(rc, 1, 1);
        DrawTextA(hdc, text.data(), length, &shifted, format);
        SetTextColor(hdc, GetSysColor(COLOR_GRAYTEXT));
        DrawTextA(hdc, text.data(), length, &rc, format);
        SetTextColor(hdc, oldColor);
    }
    SetBkMode(hdc, oldMode);
}

SIZE BitmapSize(HBITMAP bitmap)
{
    BITMAP bm {};
    if (!bitmap || !GetObjectA(bitmap, sizeof bm, &bm))
        return { 0, 0 };
    return { bm.bmWidth, bm.bmHeight };
}

void DrawBitmapCentered(HDC hdc, HBITMAP bitmap, const RECT& rc)
{
    const SIZE size = BitmapSize(bitmap);
    if (size.cx <= 0 || size.cy <= 0)
        return;
    const gdi::GdiObject<HDC> source(CreateCompatibleDC(hdc));
    const gdi::ScopedSelect selection(source.Get(), bitmap);
    const int x = rc.left + (gdi::Width(rc) - size.cx) / 2;
    const int y = rc.top + (gdi::Height(rc) - size.cy) / 2;
    const gdi::ScopedSaveDC saved(hdc);
    IntersectClipRect(hdc, rc.left, rc.top, rc.right, rc.bottom);
    BitBlt(hdc, x, y, size.cx, size.cy, source.Get(), 0, 0, SRCCOPY);
}

int FontLineHeight(HFONT font)
{
    const TextMeasureDC dc(font);
    TEXTMETRICA tm {};
    GetTextMetricsA(dc.Get(), &tm);
    return tm.tmHeight;
}

void DrawCheckMark(HDC hdc, RECT box, COLORREF color)
{
    const gdi::GdiObject<HPEN> pen(CreatePen(PS_SOLID, 1, color));
    const gdi::ScopedSelect selection(hdc, pen);
    // Three strokes of a tick, each three pixels thick, as the classic check box has it.
    for (int dy = 0; dy < 3; ++dy) {
        MoveToEx(hdc, box.left + 3, box.top + 5 + dy, nullptr);
        LineTo(hdc, box.left + 5, box.top + 7 + dy);
        LineTo(hdc, box.left + 10, box.top + 2 + dy);
    }
}

} // namespace user
