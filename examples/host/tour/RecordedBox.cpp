// A recorded message box laid out as a window for its picture.
#include "RecordedBox.h"

#include <pravane/gdi/Rects.h>

#include <algorithm>

namespace host {

namespace {

// Lays a message box out by hand as a real window, so that it can be photographed. ShowRecordedBox
// measures the text, derives the client size from it, creates the window with a label and a
// button, and stores the style in the window's user data. RecordedBoxProc reads that style back
// when painting and draws the matching icon. HasIcon must agree with the icons drawn there,
// because it decides whether room is left for one.
constexpr char kClassName[] = "ZQRecordedBox";
constexpr int kMargin = 12;
constexpr int kIconSide = 32;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 23;

// The layer has no stock icons: the error icon is drawn as a red disc with a white cross.
void PaintErrorIcon(HDC dc)
{
    const HBRUSH red = CreateSolidBrush(RGB(200, 30, 30));
    const HPEN redPen = CreatePen(PS_SOLID, 1, RGB(140, 10, 10));
    const HPEN white = CreatePen(PS_SOLID, 4, RGB(255, 255, 255));
    const HGDIOBJ oldBrush = SelectObject(dc, red);
    const HGDIOBJ oldPen = SelectObject(dc, redPen);
    Ellipse(dc, kMargin, kMargin, kMargin + kIconSide, kMargin + kIconSide);
    // The previous pen is dropped here because oldPen already holds the one to restore. The cross
    // runs from (22, 22) to (34, 34) and back across, inside a disc spanning 12 to 44.
    SelectObject(dc, white);
    MoveToEx(dc, kMargin + 10, kMargin + 10, nullptr);
    LineTo(dc, kMargin + kIconSide - 10, kMargin + kIconSide - 10);
    MoveToEx(dc, kMargin + kIconSide - 10, kMargin + 10, nullptr);
    LineTo(dc, kMargin + 10, kMargin + kIconSide - 10);
    // The original objects go back in before the deletions, since GDI objects must not be deleted
    // while selected.
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    DeleteObject(white);
    DeleteObject(redPen);
    DeleteObject(red);
}

// ... and the warning icon as a yellow triangle with a black exclamation mark.
void PaintWarningIcon(HDC dc)
{
    const HBRUSH yellow = CreateSolidBrush(RGB(250, 200, 20));
    const HPEN edge = CreatePen(PS_SOLID, 1, RGB(150, 110, 0));
    const HBRUSH black = CreateSolidBrush(RGB(0, 0, 0));
    const HGDIOBJ oldBrush = SelectObject(dc, yellow);
    const HGDIOBJ oldPen = SelectObject(dc, edge);
    const POINT triangle[] = { { kMargin + kIconSide / 2, kMargin + 1 },
        { kMargin + kIconSide - 1, kMargin + kIconSide - 2 }, { kMargin, kMargin + kIconSide - 2 } };
    Polygon(dc, triangle, 3);
    // The middle is 12 + 16 = 28, so the bar covers x 26 to 30 and y 22 to 34, and the dot starts
    // at y 36. FillRect leaves out the right and bottom edges, which makes both 4 pixels wide.
    const int middle = kMargin + kIconSide / 2;
    const RECT bar { middle - 2, kMargin + 10, middle + 2, kMargin + 22 };
    const RECT dot { middle - 2, kMargin + 24, middle + 2, kMargin + 28 };
    FillRect(dc, &bar, black);
    FillRect(dc, &dot, black);
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    DeleteObject(black);
    DeleteObject(edge);
    DeleteObject(yellow);
}

bool HasIcon(UINT style)
{
    // The mask strips the button and other bits. Question and information icons give false, so
    // their text starts at the left margin.
    const UINT icon = style & MB_ICONMASK;
    return icon == MB_ICONHAND || icon == MB_ICONEXCLAMATION;
}

LRESULT CALLBACK RecordedBoxProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_PAINT) {
        PAINTSTRUCT paint;
        // Begun and ended even when there is no icon to draw: without this the area stays invalid
        // and WM_PAINT keeps coming.
        HDC dc = BeginPaint(hwnd, &paint);
        const UINT icon = static_cast<UINT>(GetWindowLongPtrA(hwnd, GWLP_USERDATA)) & MB_ICONMASK;
        if (icon == MB_ICONHAND)
            PaintErrorIcon(dc);
        else if (icon == MB_ICONEXCLAMATION)
            PaintWarningIcon(dc);
        EndPaint(hwnd, &paint);
        return 0;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

} // namespace

HWND ShowRecordedBox(HWND owner, const std::string& caption, const std::string& text, UINT style)
{
    WNDCLASSA wc {};
    wc.lpfnWndProc = RecordedBoxProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    wc.lpszClassName = kClassName;
    // Registered on the first call only, as registering the same class name again would fail. A
    // failure is remembered too, and later calls then return null.
    static const ATOM registered = RegisterClassA(&wc);
    if (!registered)
        return nullptr;

    // The text's size in the dialog font.
    const HFONT font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    // 400 is the widest a line may get before it wraps; DT_CALCRECT draws nothing and changes the
    // rectangle to fit the text.
    RECT textRect { 0, 0, 400, 0 };
    if (HDC dc = GetDC(nullptr)) {
        const HGDIOBJ old = SelectObject(dc, font);
        DrawTextA(dc, text.c_str(), -1, &textRect, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
        SelectObject(dc, old);
        ReleaseDC(nullptr, dc);
    }
    const bool hasIcon = HasIcon(style);
    // With an icon and a text of 200 x 26, the text starts at 12 + 32 + 12 = 56, the height is the
    // icon's 32, and the client area is 268 x 91. A very short text still gets 99 across, enough
    // for the button and its margins.
    const int textLeft = kMargin + (hasIcon ? kIconSide + kMargin : 0);
    const int textHeight = std::max<int>(textRect.bottom, hasIcon ? kIconSide : 0);
    const int clientWidth = std::max(textLeft + textRect.right + kMargin, kButtonWidth + 2 * kMargin);
    const int clientHeight = kMargin + textHeight + kMargin + kButtonHeight + kMargin;

    constexpr DWORD kStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU;
    RECT frame { 0, 0, clientWidth, clientHeight };
    AdjustWindowRectEx(&frame, kStyle, FALSE, WS_EX_DLGMODALFRAME);
    HWND box = CreateWindowExA(WS_EX_DLGMODALFRAME, kClassName, caption.c_str(), kStyle, 200, 200,
        gdi::Width(frame), gdi::Height(frame), owner, nullptr, wc.hInstance, nullptr);
    if (!box)
        return nullptr;
    // The window is still hidden, so the style is in place before the first painting asks for the
    // icon.
    SetWindowLongPtrA(box, GWLP_USERDATA, static_cast<LONG_PTR>(style));
    HWND label = CreateWindowExA(0, "Static", text.c_str(), WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX,
        textLeft, kMargin + (textHeight - textRect.bottom) / 2, textRect.right, textRect.bottom, box, nullptr,
        wc.hInstance, nullptr);
    HWND ok = CreateWindowExA(0, "Button", "OK", WS_CHILD | WS_VISIBLE | BS_DEFPUSHBUTTON,
        (clientWidth - kButtonWidth) / 2, clientHeight - kMargin - kButtonHeight, kButtonWidth, kButtonHeight,
        box, reinterpret_cast<HMENU>(static_cast<INT_PTR>(IDOK)), wc.hInstance, nullptr);
    // The label needs the font its text was measured in, or the lines could break differently and
    // be cut off.
    for (HWND child : { label, ok })
        SendMessageA(child, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    ShowWindow(box, SW_SHOW);
    UpdateWindow(box);
    return box;
}

} // namespace host
