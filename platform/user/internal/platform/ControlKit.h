// What the standard and common controls share besides their base (ControlWindow.h):
// notifications to the parent, control colours, fonts, the painting guard, the classic drawing
// pieces and class registration.
#pragma once

#include <pravane/gdi/Guards.h>
#include <pravane/gdi/Rects.h>
#include <pravane/user/Guards.h>
#include <win32/Controls.h>
#include <win32/Gdi.h>
#include <win32/Painting.h>
#include <win32/Resources.h>

#include <span>
#include <string>
#include <string_view>

namespace user {

// WM_COMMAND with the control's id and a notification code, sent to the parent.
PLATFORM_API void NotifyParent(HWND control, int code);
// WM_NOTIFY with the header filled in from the control; returns the parent's answer.
PLATFORM_API LRESULT NotifyParent(HWND control, NMHDR& header, UINT code);
// Asks the parent for the control's colours (WM_CTLCOLOR*); the default colours when the
// parent answers with no brush.
PLATFORM_API HBRUSH ControlColor(HWND control, HDC hdc, UINT ctlColorMessage);

// The control's window text.
PLATFORM_API std::string WindowText(HWND hwnd);
// The text shown for a mnemonic: the character after a single '&', lower-cased; 0 when none.
PLATFORM_API char MnemonicOf(std::string_view text);

// BeginPaint and EndPaint, with the control's font (the system font when it has none) selected
// while painting.
class PLATFORM_API ControlPaint {
public:
    ControlPaint(HWND hwnd, HFONT font);
    ControlPaint(const ControlPaint&) = delete;
    ControlPaint& operator=(const ControlPaint&) = delete;
    HDC Dc() const { return m_paint.Get(); }
    RECT Client() const { return m_client; }

private:
    PaintDC m_paint;
    RECT m_client {};
    gdi::ScopedSelect m_font;
};

// A control's font for measuring or drawing: the system font when the control has none.
PLATFORM_API HFONT FontOrSystem(HFONT font);

// A memory DC with a control's font selected (the system font when it has none), for measuring
// text. Get() is null when no DC could be made.
class PLATFORM_API TextMeasureDC {
public:
    explicit TextMeasureDC(HFONT font);
    TextMeasureDC(const TextMeasureDC&) = delete;
    TextMeasureDC& operator=(const TextMeasureDC&) = delete;
    HDC Get() const { return m_dc.Get(); }

private:
    gdi::GdiObject<HDC> m_dc;
    gdi::ScopedSelect m_font;
};

// Rectangle arithmetic the controls need.
using gdi::Contains;
using gdi::Inflate;
using gdi::Offset;
inline POINT PointOf(LPARAM lParam)
{
    return { GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam) };
}

enum class ArrowDirection { Up, Down, Left, Right };

PLATFORM_API void FillSysColor(HDC hdc, const RECT& rc, int color);
// The classic check box tick inside a 13-pixel box.
PLATFORM_API void DrawCheckMark(HDC hdc, RECT box, COLORREF color);
// A raised button face with the classic two-pixel edge; pressed draws it sunken.
PLATFORM_API void DrawButtonFace(HDC hdc, RECT rc, bool pressed);
// A small filled triangle centred in the box, grey when disabled.
PLATFORM_API void DrawArrow(HDC hdc, const RECT& box, ArrowDirection direction, bool enabled);
// Text with DrawText; disabled text is drawn etched, as classic controls draw it.
PLATFORM_API void DrawControlText(HDC hdc, std::string_view text, RECT rc, UINT format, bool enabled);
// Draws a bitmap centred in the rectangle (clipped to it).
PLATFORM_API void DrawBitmapCentered(HDC hdc, HBITMAP bitmap, const RECT& rc);
PLATFORM_API SIZE BitmapSize(HBITMAP bitmap);
// The height of a line of text in the font.
PLATFORM_API int FontLineHeight(HFONT font);

// The private notification a combo box's list sends it when a click ends on an item.
constexpr int kComboListClicked = 0x0400;
// The private message a combo box sends its dropped list when the list closes without a choice;
// the list answers its owner with LBN_SELCANCEL, as a list box with LBS_NOTIFY does.
constexpr UINT kListSelectionCancelled = WM_USER + 0x7B00;

// Focus moved to a control of a dialog: the default push button follows it.
PLATFORM_API void NoteFocusInDialog(HWND control);

// Gives a bitmap static a bitmap it owns: deleted with the static, unless STM_SETIMAGE hands it
// back to a caller first. Deletes the bitmap when the window is not a static.
PLATFORM_API void SetOwnedStaticBitmap(HWND hwnd, HBITMAP bitmap);

// Whether the dialog manager is making the controls of this dialog now: a control made then
// goes to the bottom of the z-order, after the ones made before it.
PLATFORM_API bool IsBuildingDialog(HWND hwnd);

// A class the system offers every module (CS_GLOBALCLASS), as the control libraries register them.
struct SystemClass {
    const char* name;
    WNDPROC proc;
    UINT style;
    int cursor; // a system cursor id
    int background; // a system colour, or -1 for none
    int wndExtra;
};
PLATFORM_API void RegisterSystemClasses(std::span<const SystemClass> classes);

} // namespace user
