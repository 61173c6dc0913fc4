// PropertySheetA: a modal dialog of pages behind a tab control, with OK, Cancel, Apply and Help
// along the bottom right. Pages are made when first shown; only those get PSN_APPLY and
// PSN_RESET.
#include "PropertySheetPages.h"

#include <pravane/gdi/Rects.h>
#include <pravane/kernel/ByteWriter.h>
#include <pravane/kernel/ExportBoundary.h>
#include <pravane/user/WindowProcBoundary.h>
#include <win32/CommCtrl.h>
#include <windows.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace comctl {

namespace {

constexpr char kStateProperty[] = "PropSheetState";
// In dialog units, as sheets are laid out.
constexpr int kSheetMargin = 7;
constexpr int kButtonWidth = 50;
constexpr int kButtonHeight = 14;
constexpr int kButtonGap = 6;

struct Page {
    PROPSHEETPAGEA record {}; // the sheet's copy; the page's WM_INITDIALOG points at it
    PageTemplateInfo info;
    HWND hwnd = nullptr;
};

struct Sheet {
    PROPSHEETHEADERA header {};
    std::vector<Page> pages;
    HWND hwnd = nullptr;
    HWND tab = nullptr;
    RECT pageArea {}; // where pages go, in the sheet's client coordinates
    int current = -1;
    std::set<HWND> changed; // pages whose data changed since they were last applied
    bool saved = false; // an Apply went through
};

// The sheet being made on this thread, until its first message reaches the sheet procedure.
thread_local Sheet* g_pending = nullptr;

Sheet* StateOf(HWND hwnd)
{
    return static_cast<Sheet*>(GetPropA(hwnd, kStateProperty));
}

LRESULT Notify(Sheet& sheet, const Page& page, UINT code, LPARAM lParam = 0)
{
    PSHNOTIFY note {};
    note.hdr.hwndFrom = sheet.hwnd;
    note.hdr.code = code;
    note.lParam = lParam;
    return SendMessageA(page.hwnd, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&note));
}

// The current page agrees to be left; its data are then taken to be valid.
bool LeaveCurrent(Sheet& sheet)
{
    return sheet.current < 0
        || !Notify(sheet, sheet.pages[static_cast<size_t>(sheet.current)], PSN_KILLACTIVE);
}

// Shows page `index` (making it first when it is new) without asking the current one.
bool Show(Sheet& sheet, int index)
{
    Page& page = sheet.pages[static_cast<size_t>(index)];
    if (!page.hwnd) {
        page.hwnd = CreatePageWindow(sheet.hwnd, page.info, page.record);
        if (!page.hwnd)
            return false;
        const RECT& area = sheet.pageArea;
        SetWindowPos(
            page.hwnd, sheet.tab, area.left, area.top, gdi::Width(area), gdi::Height(area), SWP_NOACTIVATE);
    }
    Notify(sheet, page, PSN_SETACTIVE);
    if (sheet.current >= 0 && sheet.current != index)
        ShowWindow(sheet.pages[static_cast<size_t>(sheet.current)].hwnd, SW_HIDE);
    sheet.current = index;
    SendMessageA(sheet.tab, TCM_SETCURSEL, static_cast<WPARAM>(index), 0);
    ShowWindow(page.hwnd, SW_SHOW);
    return true;
}

bool Activate(Sheet& sheet, int index)
{
    if (index < 0 || index >= static_cast<int>(sheet.pages.size()))
        return false;
    if (index == sheet.current)
        return true;
    return LeaveCurrent(sheet) && Show(sheet, index);
}

void EnableApply(Sheet& sheet)
{
    EnableWindow(GetDlgItem(sheet.hwnd, ID_APPLY_NOW), !sheet.changed.empty());
}

// PSN_APPLY to every page made so far, in order; a page that refuses stops the rest.
bool Apply(Sheet& sheet, bool closing)
{
    if (!LeaveCurrent(sheet))
        return false;
    for (size_t i = 0; i < sheet.pages.size(); ++i) {
        if (!sheet.pages[i].hwnd)
            continue;
        const LRESULT answer = Notify(sheet, sheet.pages[i], PSN_APPLY, closing);
        if (answer == PSNRET_INVALID) {
            Show(sheet, static_cast<int>(i));
            return false;
        }
        if (answer == PSNRET_INVALID_NOCHANGEPAGE)
            return false;
    }
    sheet.changed.clear();
    sheet.saved = true;
    EnableApply(sheet);
    return true;
}

void Cancel(Sheet& sheet)
{
    for (const Page& page : sheet.pages)
        if (page.hwnd)
            Notify(sheet, page, PSN_RESET);
    EndDialog(sheet.hwnd, IDCANCEL);
}

HWND MakeButton(HWND sheet, int id, const char* text, DWORD style)
{
    const HWND button = CreateWindowExA(0, "Button", text, WS_CHILD | WS_TABSTOP | style, 0, 0, 0, 0, sheet,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
    SendMessageA(button, WM_SETFONT, static_cast<WPARAM>(SendMessageA(sheet, WM_GETFONT, 0, 0)), FALSE);
    return button;
}

RECT DialogRect(HWND sheet, int left, int top, int right, int bottom)
{
    RECT rc { left, top, right, bottom };
    MapDialogRect(sheet, &rc);
    return rc;
}

// The tab control around the largest page, the buttons below it at the right, the sheet
// around both and centred over its owner.
void Layout(Sheet& sheet)
{
    SIZE largest {};
    for (const Page& page : sheet.pages) {
        largest.cx = std::max(largest.cx, page.info.dialogUnits.cx);
        largest.cy = std::max(largest.cy, page.info.dialogUnits.cy);
    }
    const RECT margin = DialogRect(sheet.hwnd, 0, 0, kSheetMargin, kSheetMargin);
    const RECT button = DialogRect(sheet.hwnd, 0, 0, kButtonWidth, kButtonHeight);
    const RECT gap = DialogRect(sheet.hwnd, 0, 0, kButtonGap, kButtonGap);
    RECT tab = DialogRect(sheet.hwnd, 0, 0, largest.cx, largest.cy);
    SendMessageA(sheet.tab, TCM_ADJUSTRECT, TRUE, reinterpret_cast<LPARAM>(&tab));
    tab = gdi::Offset(tab, margin.right - tab.left, margin.bottom - tab.top);

    std::vector<HWND> shown;
    for (int id : { IDOK, IDCANCEL, ID_APPLY_NOW, IDHELP })
        if (HWND item = GetDlgItem(sheet.hwnd, id); item && (GetWindowLongPtrA(item, GWL_STYLE) & WS_VISIBLE))
            shown.push_back(item);
    const int buttonsWidth = static_cast<int>(shown.size()) * (button.right + gap.right) - gap.right;
    const int clientWidth = std::max<int>(tab.right + margin.right, buttonsWidth + 2 * margin.right);
    tab.right = clientWidth - margin.right; // wider buttons widen the pages too
    sheet.pageArea = tab;
    SendMessageA(sheet.tab, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&sheet.pageArea));
    const int buttonTop = tab.bottom + margin.bottom;
    int x = clientWidth - margin.right - buttonsWidth;
    for (HWND item : shown) {
        MoveWindow(item, x, buttonTop, button.right, button.bottom, FALSE);
        x += button.right + gap.right;
    }
    MoveWindow(sheet.tab, tab.left, tab.top, gdi::Width(tab), gdi::Height(tab), FALSE);

    RECT frame { 0, 0, clientWidth, buttonTop + button.bottom + margin.bottom };
    AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongPtrA(sheet.hwnd, GWL_STYLE)), FALSE,
        static_cast<DWORD>(GetWindowLongPtrA(sheet.hwnd, GWL_EXSTYLE)));
    RECT over {};
    const HWND owner = GetWindow(sheet.hwnd, GW_OWNER);
    GetWindowRect(owner ? owner : GetDesktopWindow(), &over);
    const int width = gdi::Width(frame), height = gdi::Height(frame);
    SetWindowPos(sheet.hwnd, nullptr, std::max<int>(0, (over.left + over.right - width) / 2),
        std::max<int>(0, (over.top + over.bottom - height) / 2), width, height,
        SWP_NOZORDER | SWP_NOACTIVATE);
}

BOOL InitSheet(Sheet& sheet)
{
    SetWindowTextA(sheet.hwnd, sheet.header.pszCaption ? sheet.header.pszCaption : "");
    sheet.tab = CreateWindowExA(0, WC_TABCONTROLA, "", WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_CLIPSIBLINGS,
        0, 0, 0, 0, sheet.hwnd, reinterpret_cast<HMENU>(static_cast<INT_PTR>(ID_PROPSHEET_TAB)), nullptr,
        nullptr);
    SendMessageA(
        sheet.tab, WM_SETFONT, static_cast<WPARAM>(SendMessageA(sheet.hwnd, WM_GETFONT, 0, 0)), FALSE);
    for (size_t i = 0; i < sheet.pages.size(); ++i) {
        const Page& page = sheet.pages[i];
        TCITEMA item {};
        item.mask = TCIF_TEXT;
        std::string title = (page.record.dwFlags & PSP_USETITLE) && page.record.pszTitle
            ? page.record.pszTitle
            : page.info.caption;
        item.pszText = title.data();
        SendMessageA(sheet.tab, TCM_INSERTITEMA, i, reinterpret_cast<LPARAM>(&item));
    }
    const DWORD flags = sheet.header.dwFlags;
    MakeButton(sheet.hwnd, IDOK, "OK", BS_DEFPUSHBUTTON | WS_VISIBLE);
    MakeButton(sheet.hwnd, IDCANCEL, "Cancel", BS_PUSHBUTTON | WS_VISIBLE);
    MakeButton(sheet.hwnd, ID_APPLY_NOW, "&Apply",
        BS_PUSHBUTTON | WS_DISABLED | ((flags & PSH_NOAPPLYNOW) ? 0 : WS_VISIBLE));
    MakeButton(sheet.hwnd, IDHELP, "Help", BS_PUSHBUTTON | ((flags & PSH_HASHELP) ? WS_VISIBLE : 0));
    Layout(sheet);

    const auto start = static_cast<int>(std::min<size_t>(sheet.header.nStartPage, sheet.pages.size() - 1));
    if (!Show(sheet, start)) {
        EndDialog(sheet.hwnd, -1);
        return FALSE;
    }
    const HWND page = sheet.pages[static_cast<size_t>(start)].hwnd;
    const HWND first = GetNextDlgTabItem(page, nullptr, FALSE);
    SetFocus(first && IsChild(page, first) ? first : sheet.tab);
    SendMessageA(sheet.hwnd, DM_SETDEFID, IDOK, 0); // Enter presses OK, which looks it
    return FALSE; // the focus is set
}

void PressButton(Sheet& sheet, WPARAM which)
{
    int id = 0;
    switch (which) {
    case PSBTN_OK:
        id = IDOK;
        break;
    case PSBTN_APPLYNOW:
        id = ID_APPLY_NOW;
        break;
    case PSBTN_CANCEL:
        id = IDCANCEL;
        break;
    case PSBTN_HELP:
        id = IDHELP;
        break;
    default:
        return;
    }
    const HWND button = GetDlgItem(sheet.hwnd, id);
    if (button && IsWindowEnabled(button))
        SendMessageA(sheet.hwnd, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(button));
}

INT_PTR Answer(HWND hwnd, LRESULT result)
{
    SetWindowLongPtrA(hwnd, DWLP_MSGRESULT, result);
    return TRUE;
}

INT_PTR HandleCommand(Sheet& sheet, WORD id)
{
    switch (id) {
    case IDOK:
        if (Apply(sheet, true))
            EndDialog(sheet.hwnd, IDOK);
        return TRUE;
    case IDCANCEL:
        Cancel(sheet);
        return TRUE;
    case ID_APPLY_NOW:
        // The page that was left for the Apply shows again as current.
        if (Apply(sheet, false) && sheet.current >= 0)
            Notify(sheet, sheet.pages[static_cast<size_t>(sheet.current)], PSN_SETACTIVE);
        return TRUE;
    }
    return FALSE;
}

INT_PTR HandleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    Sheet* sheet = StateOf(hwnd);
    if (!sheet && g_pending) {
        // The sheet's first message: from here the window carries its state.
        sheet = std::exchange(g_pending, nullptr);
        sheet->hwnd = hwnd;
        SetPropA(hwnd, kStateProperty, sheet);
        if ((sheet->header.dwFlags & PSH_USECALLBACK) && sheet->header.pfnCallback)
            sheet->header.pfnCallback(hwnd, PSCB_INITIALIZED, 0);
    }
    if (!sheet)
        return FALSE;
    switch (message) {
    case WM_INITDIALOG:
        return InitSheet(*sheet);
    case WM_COMMAND:
        return HandleCommand(*sheet, LOWORD(wParam));
    case WM_NOTIFY: {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        if (header->hwndFrom != sheet->tab)
            return FALSE;
        if (header->code == TCN_SELCHANGING)
            return Answer(hwnd, !LeaveCurrent(*sheet));
        if (header->code == TCN_SELCHANGE)
            Show(*sheet, static_cast<int>(SendMessageA(sheet->tab, TCM_GETCURSEL, 0, 0)));
        return TRUE;
    }
    case PSM_SETCURSEL:
        return Answer(hwnd, Activate(*sheet, static_cast<int>(wParam)));
    case PSM_CHANGED:
    case PSM_UNCHANGED: {
        const auto page = reinterpret_cast<HWND>(wParam);
        if (message == PSM_CHANGED)
            sheet->changed.insert(page);
        else
            sheet->changed.erase(page);
        EnableApply(*sheet);
        return Answer(hwnd, 0);
    }
    case PSM_SETTITLEA:
        SetWindowTextA(hwnd, reinterpret_cast<LPCSTR>(lParam));
        return Answer(hwnd, 0);
    case PSM_PRESSBUTTON:
        PressButton(*sheet, wParam);
        return Answer(hwnd, 0);
    case PSM_GETTABCONTROL:
        return Answer(hwnd, reinterpret_cast<LRESULT>(sheet->tab));
    case PSM_GETCURRENTPAGEHWND:
        return Answer(hwnd,
            sheet->current < 0
                ? 0
                : reinterpret_cast<LRESULT>(sheet->pages[static_cast<size_t>(sheet->current)].hwnd));
    case WM_DESTROY:
        RemovePropA(hwnd, kStateProperty);
        return FALSE;
    }
    return FALSE;
}

INT_PTR CALLBACK SheetProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return user::WindowProcBoundary(
        message, [&]() -> LRESULT { return HandleMessage(hwnd, message, wParam, lParam); });
}

// The sheet's own template: an empty captioned dialog in the sheets' font; the tab control and
// buttons are made and placed once the pages' sizes are known.
std::vector<DWORD> SheetTemplate()
{
    kernel::ByteWriter out;
    out.WriteU32LE(DS_MODALFRAME | DS_SETFONT | DS_3DLOOK | WS_POPUP | WS_CAPTION | WS_SYSMENU);
    out.WriteU32LE(WS_EX_CONTROLPARENT);
    out.WriteU16LE(0); // no items
    for (int i = 0; i < 4; ++i)
        out.WriteU16LE(0); // placed later
    out.WriteU16LE(0), out.WriteU16LE(0), out.WriteU16LE(0); // no menu, the dialog class, no title
    out.WriteU16LE(8);
    for (char c : std::string_view("MS Sans Serif"))
        out.WriteU16LE(static_cast<BYTE>(c));
    out.WriteU16LE(0);
    std::vector<DWORD> words((out.Size() + 3) / 4, 0);
    std::memcpy(words.data(), out.Bytes().data(), out.Size());
    return words;
}

INT_PTR RunSheet(LPCPROPSHEETHEADERA lppsph)
{
    if (!lppsph || lppsph->dwSize < sizeof(PROPSHEETHEADERA) || !(lppsph->dwFlags & PSH_PROPSHEETPAGE)
        || !lppsph->ppsp || lppsph->nPages == 0)
        return -1;
    Sheet sheet;
    sheet.header = *lppsph;
    for (UINT i = 0; i < lppsph->nPages; ++i) {
        Page page;
        page.record = lppsph->ppsp[i];
        std::optional<PageTemplateInfo> info = ReadPageTemplate(page.record);
        if (!info)
            return -1;
        page.info = *info;
        sheet.pages.push_back(page);
    }
    const std::vector<DWORD> sheetTemplate = SheetTemplate();
    g_pending = &sheet;
    const INT_PTR result = DialogBoxIndirectParamA(lppsph->hInstance,
        reinterpret_cast<LPCDLGTEMPLATE>(sheetTemplate.data()), lppsph->hwndParent, SheetProc, 0);
    g_pending = nullptr;
    if (result == -1)
        return -1;
    return result == IDOK || sheet.saved ? 1 : 0;
}

} // namespace

} // namespace comctl

INT_PTR WINAPI PropertySheetA(LPCPROPSHEETHEADERA lppsph)
{
    return kernel::ExportBoundary(INT_PTR(-1), [&] { return comctl::RunSheet(lppsph); });
}
