// The host's main window procedure: paints the sample page beside the library bar, with the
// items dropped on it; opens the colour windows, the image filters, the embedded objects, the
// acquisition dialog, the library editor and the dingbat picker from the File menu, the sample
// form's field dialogs and its Query Wizard from the Forms menu and the About dialog from the Help
// menu; closes from File > Exit and ends the program when closed.
#include "HostWindow.h"

#include "AboutDialog.h"
#include "ColorWindows.h"
#include "ControlsGallery.h"
#include "DingbatsWindow.h"
#include "EmbeddedObjectsWindow.h"
#include "HostIds.h"
#include "ImageFiltersWindow.h"
#include "LibraryBarFrame.h"
#include "RichTextPane.h"
#include "PublishedScriptWindow.h"
#include "SampleDatabases.h"
#include "SampleForm.h"
#include "SampleQuery.h"
#include "SamplePage.h"

#include <classlib/Wnd.h>
#include <jvimage32/Twain.h>
#include <zqlib/LibEditDialog.h>
#include <pravane/user/Guards.h>

namespace host {

namespace {

constexpr char kMainWindowClass[] = "ZQMainWindow";
// The query the Forms menu's Query Wizard edits.
constexpr char kWizardQuery[] = "FindItems";
// The Forms menu sits between File and Help.
constexpr UINT kFormsMenuPosition = 1;
// The page's 800 pixels and the library bar docked on the right.
constexpr int kMainWindowWidth = 880;

void OnPaint(HWND hwnd)
{
    const user::PaintDC paint(hwnd);
    if (!paint)
        return;
    DrawSamplePage(paint.Get(), PageArea(hwnd));
    DrawDroppedItems(hwnd, paint.Get());
}

LRESULT CALLBACK HostWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_CREATE: {
        // The rich-text pane fills the page below the drawing samples.
        RECT client;
        GetClientRect(hwnd, &client);
        CreateRichTextPane(hwnd, RECT { 16, kRichTextTop, client.right - 16, client.bottom - 16 });
        return 0;
    }
    case WM_PAINT:
        OnPaint(hwnd);
        return 0;
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDM_ABOUT:
            RunAboutDialog(hwnd);
            return 0;
        case IDM_PALETTE:
            OpenPaletteWindow(hwnd);
            return 0;
        case IDM_CHOOSECOLOR:
            RunChooseColor(hwnd);
            return 0;
        case IDM_COLORLIBS:
            RunColorLibraries(hwnd);
            return 0;
        case IDM_GALLERY:
            RunControlsGallery(hwnd);
            return 0;
        case IDM_FORM_ACTION:
            TheSampleForm().RunActionDialog();
            return 0;
        case IDM_FORM_QUERY:
            RunQueryWizard(kWizardQuery);
            return 0;
        case IDM_PUBLISH_QUERY:
            PublishSampleQueryScript(hwnd);
            return 0;
        case IDM_EDIT_DATABASES:
            TheSampleDatabases().Edit();
            return 0;
        case IDM_IMAGEFILTERS:
            OpenImageFiltersWindow(hwnd);
            return 0;
        case IDM_EMBEDDED_OBJECTS:
            OpenEmbeddedObjectsWindow(hwnd);
            return 0;
        case IDM_ACQUIRE:
            // The page has no place for a scanned picture yet: it is taken and let go.
            GlobalFree(TWAcquireImagesEx(nullptr, nullptr));
            return 0;
        case IDM_LIBRARY_EDITOR: {
            DLibEditDialog editor(CWnd::FromHandle(hwnd));
            editor.DoModal();
            return 0;
        }
        case IDM_DINGBATS:
            OpenDingbatsWindow(hwnd);
            return 0;
        case IDM_EXIT:
            SendMessageA(hwnd, WM_CLOSE, 0, 0);
            return 0;
        }
        if (TheSampleForm().RunFieldCommand(LOWORD(wParam))) {
            TheSampleForm().NameMenuItems(GetSubMenu(GetMenu(hwnd), kFormsMenuPosition));
            return 0;
        }
        break;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

} // namespace

HWND CreateHostWindow(HINSTANCE instance)
{
    WNDCLASSA wc {};
    wc.lpfnWndProc = HostWindowProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = kMainWindowClass;
    static const ATOM registered = RegisterClassA(&wc);
    if (!registered)
        return nullptr;
    // The window owns its menu from here on; a window never made leaves it to us.
    HMENU menu = LoadMenuA(instance, MAKEINTRESOURCEA(IDR_MAINMENU));
    if (menu)
        InsertMenuA(menu, kFormsMenuPosition, MF_BYPOSITION | MF_POPUP,
            reinterpret_cast<UINT_PTR>(TheSampleForm().MakeMenu()), "F&orms");
    HWND hwnd = CreateWindowExA(0, kMainWindowClass, "zq - Pravane sample host", WS_OVERLAPPEDWINDOW, 40, 30,
        kMainWindowWidth, 700, nullptr, menu, instance, nullptr);
    if (!hwnd) {
        if (menu && IsMenu(menu))
            DestroyMenu(menu);
        return nullptr;
    }
    AttachLibraryBar(hwnd);
    ShowWindow(hwnd, SW_SHOW);
    UpdateWindow(hwnd);
    return hwnd;
}

} // namespace host
