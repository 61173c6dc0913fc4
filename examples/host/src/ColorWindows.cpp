// The host's colour windows: a self-deleting tool window around the palette, and the two dialogs.
#include "ColorWindows.h"

#include <zqcolor/ChooseColorDlg.h>
#include <zqcolor/ColorApp.h>
#include <zqcolor/ColorLib.h>

namespace host {

namespace {

// A tool window holding a palette; it deletes itself when its window is gone.
class PaletteWindow : public CWnd {
public:
    static PaletteWindow* s_open;

    BOOL Open(HWND owner)
    {
        constexpr int kWidth = 280, kHeight = 240;
        if (!CreateEx(WS_EX_TOOLWINDOW,
                AfxRegisterWndClass(0, LoadCursorA(nullptr, IDC_ARROW), GetSysColorBrush(COLOR_BTNFACE)),
                "Palette", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, 700, 40, kWidth, kHeight, owner,
                nullptr))
            return FALSE;
        CRect client;
        GetClientRect(&client);
        client.DeflateRect(6, 6);
        m_palette.Create(client, this, 0, &m_color);
        s_open = this;
        return TRUE;
    }

protected:
    void PostNcDestroy() override
    {
        s_open = nullptr;
        delete this; // the window owned the object
    }

private:
    DColorItem m_color;
    DColorApp m_palette;
};

PaletteWindow* PaletteWindow::s_open = nullptr;

// The colour the host's dialogs start from, as a user left it.
DColorItem g_color;

} // namespace

HWND OpenPaletteWindow(HWND owner)
{
    if (PaletteWindow::s_open) {
        BringWindowToTop(PaletteWindow::s_open->m_hWnd);
        return PaletteWindow::s_open->m_hWnd;
    }
    auto* window = new PaletteWindow;
    if (!window->Open(owner)) {
        delete window;
        return nullptr;
    }
    return window->m_hWnd;
}

HWND FindPaletteWindow()
{
    return PaletteWindow::s_open ? PaletteWindow::s_open->m_hWnd : nullptr;
}

INT_PTR RunChooseColor(HWND owner)
{
    DChooseColorDlg dialog(CWnd::FromHandle(owner));
    dialog.m_Color = g_color;
    const INT_PTR result = dialog.DoModal();
    if (result == IDOK)
        g_color = dialog.m_Color;
    return result;
}

INT_PTR RunColorLibraries(HWND owner)
{
    DColorLib editor(CWnd::FromHandle(owner));
    return editor.DoModal();
}

} // namespace host
