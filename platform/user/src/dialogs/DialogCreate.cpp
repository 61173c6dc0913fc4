// Creating dialogs from templates: modeless and modal, their controls and the modal loop.
#include "controls/ControlClasses.h"
#include <platform/ControlKit.h>
#include "dialogs/DialogLoop.h"
#include "dialogs/DialogPlacement.h"
#include "dialogs/DialogState.h"
#include "dialogs/DialogTemplate.h"
#include "controls/ListBoxModel.h"

#include <pravane/gdi/Rects.h>
#include <pravane/kernel/ExportBoundary.h>
#include <pravane/user/Guards.h>
#include <win32/Hooks.h>
#include <win32/Input.h>
#include <win32/Painting.h>
#include <win32/Resources.h>
#include <win32/Strings.h>

#include <utility>

namespace user {

namespace {

// An in-memory template carries no size; the caller vouches for it, and no sound template
// comes near this bound. Templates from resources are read within their own size.
constexpr size_t kIndirectTemplateBound = 1 << 20;

HFONT CreateTemplateFont(const DialogTemplate& t)
{
    if (!(t.style & DS_SETFONT) || t.faceName.empty())
        return nullptr;
    const WindowDC screen(nullptr);
    const int dpi = screen ? GetDeviceCaps(screen.Get(), LOGPIXELSY) : 96;
    return CreateFontA(-MulDiv(t.pointSize, dpi, 72), 0, 0, 0, t.weight ? t.weight : FW_NORMAL, t.italic,
        FALSE, FALSE, t.charSet ? t.charSet : DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
        DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, t.faceName.c_str());
}

RECT ToPixels(SIZE units, short x, short y, short cx, short cy)
{
    return { MulDiv(x, units.cx, 4), MulDiv(y, units.cy, 8), MulDiv(x + cx, units.cx, 4),
        MulDiv(y + cy, units.cy, 8) };
}

// The picture an ICON statement or a bitmap static names in its title (an ordinal or a name),
// from the dialog's module. A picture that is missing leaves the static empty, as a bad
// picture does not stop the dialog.
void LoadStaticPicture(HWND control, HINSTANCE instance, const TemplateName& title, DWORD style)
{
    if (!title.IsOrdinal() && title.text.empty())
        return;
    const LPCSTR name = title.IsOrdinal() ? MAKEINTRESOURCE(title.ordinal) : title.text.c_str();
    if ((style & SS_TYPEMASK) == SS_ICON) {
        // Shared icons are never destroyed, so the static needs no say in their lifetime.
        const UINT sizing = (style & SS_REALSIZEIMAGE) ? 0 : LR_DEFAULTSIZE;
        if (HANDLE icon = LoadImageA(instance, name, IMAGE_ICON, 0, 0, LR_SHARED | sizing))
            SendMessageA(control, STM_SETICON, reinterpret_cast<WPARAM>(icon), 0);
    } else if ((style & SS_TYPEMASK) == SS_BITMAP) {
        if (HBITMAP bitmap = LoadBitmapA(instance, name))
            SetOwnedStaticBitmap(control, bitmap);
    }
}

bool CreateControls(HWND hDlg, HINSTANCE instance, const DialogTemplate& t, SIZE units, HFONT font)
{
    HWND previous = nullptr;
    for (const DialogItemTemplate& item : t.items) {
        std::string className = item.className.text;
        if (item.className.IsOrdinal()) {
            const char* standard = StandardClassOfOrdinal(item.className.ordinal);
            if (!standard)
                return false;
            className = standard;
        }
        const RECT rc = ToPixels(units, item.x, item.y, item.cx, item.cy);
        if (IsHostedControlClass(className)) {
            if (DialogState* state = DialogStateOf(hDlg))
                state->hostedItems.push_back(
                    { className, item.title.IsOrdinal() ? std::string() : item.title.text, item.id,
                        static_cast<DWORD>(item.style | WS_CHILD), item.exStyle, rc, previous });
            continue;
        }
        DWORD style = item.style | WS_CHILD;
        DWORD exStyle = item.exStyle | WS_EX_NOPARENTNOTIFY;
        if ((style & WS_BORDER)
            && (CompareNoCase(className, WC_EDITA) == 0 || CompareNoCase(className, WC_LISTBOXA) == 0)) {
            // Bordered edits and lists show the sunken three-dimensional edge in dialogs.
            style &= ~WS_BORDER;
            exStyle |= WS_EX_CLIENTEDGE;
        }
        const std::string title = item.title.IsOrdinal() ? std::string() : item.title.text;
        LPVOID creationData
            = item.creationData.empty() ? nullptr : const_cast<BYTE*>(item.creationData.data());
        const HWND control = CreateWindowExA(exStyle, className.c_str(), title.c_str(), style, rc.left,
            rc.top, gdi::Width(rc), gdi::Height(rc), hDlg,
            reinterpret_cast<HMENU>(static_cast<UINT_PTR>(item.id)), instance, creationData);
        if (!control) {
            if (t.style & DS_NOFAILCREATE)
                continue;
            return false;
        }
        if (CompareNoCase(className, WC_STATICA) == 0)
            LoadStaticPicture(control, instance, item.title, style);
        // Controls keep template order in the z-order, which is also the tab order.
        SetWindowPos(control, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        previous = control;
        if (font)
            SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        DialogState* state = DialogStateOf(hDlg);
        if (state && !state->defId && (SendMessageA(control, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON))
            state->defId = static_cast<int>(item.id);
    }
    return true;
}

} // namespace

bool IsHostedControlClass(const std::string& className)
{
    return className.size() == 38 && className.front() == '{' && className.back() == '}';
}

std::vector<HostedDialogItem> TakeHostedDialogItems(HWND hDlg)
{
    DialogState* state = DialogStateOf(hDlg);
    return state ? std::exchange(state->hostedItems, {}) : std::vector<HostedDialogItem> {};
}

namespace {

enum class Modality { Modeless, Modal };

HWND CreateFromTemplate(HINSTANCE instance, const DialogTemplate& t, HWND parent, DLGPROC proc,
    LPARAM initParam, Modality modality)
{
    RegisterControlClasses();
    DWORD style = t.style & ~WS_VISIBLE;
    DWORD exStyle = t.exStyle;
    if (t.style & DS_MODALFRAME)
        exStyle |= WS_EX_DLGMODALFRAME;
    if (t.style & DS_CONTROL) {
        // A dialog inside another (a tab page) joins its parent's keyboard navigation.
        style = (style & ~(WS_CAPTION | WS_SYSMENU)) | WS_CHILD;
        exStyle |= WS_EX_CONTROLPARENT;
    }
    if ((style & WS_CHILD) && !parent)
        return nullptr;
    gdi::GdiObject<HFONT> templateFont(CreateTemplateFont(t));
    const HFONT font = templateFont.Get();
    const SIZE units = DialogBaseUnitsOf(font);
    const RECT rc = PlaceDialog(t, units, parent, style, exStyle);
    const std::string className
        = t.className.IsOrdinal() || t.className.text.empty() ? WC_DIALOG : t.className.text;
    const HWND hDlg = CreateWindowExA(exStyle, className.c_str(), t.title.c_str(), style, rc.left, rc.top,
        gdi::Width(rc), gdi::Height(rc), parent, nullptr, instance, nullptr);
    if (!hDlg)
        return nullptr;
    DialogState* state = DialogStateOf(hDlg);
    state->font = font;
    state->templateFont = std::move(templateFont);
    state->baseUnits = units;
    state->modal = modality == Modality::Modal;
    SetWindowLongPtrA(hDlg, DWLP_DLGPROC, reinterpret_cast<LONG_PTR>(proc));
    if (font)
        SendMessageA(hDlg, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    state->building = true;
    const bool created = IsWindow(hDlg) && CreateControls(hDlg, instance, t, units, font);
    if (!created) {
        DestroyWindow(hDlg);
        return nullptr;
    }
    if (DialogState* built = DialogStateOf(hDlg))
        built->building = false;
    const HWND firstTab = GetNextDlgTabItem(hDlg, nullptr, FALSE);
    if (SendMessageA(hDlg, WM_INITDIALOG, reinterpret_cast<WPARAM>(firstTab), initParam) && firstTab
        && IsWindow(firstTab))
        SetDialogFocus(hDlg, firstTab);
    if (IsWindow(hDlg) && (t.style & WS_VISIBLE) && modality == Modality::Modeless) {
        ShowWindow(hDlg, SW_SHOW);
        UpdateWindow(hDlg);
    }
    return IsWindow(hDlg) ? hDlg : nullptr;
}

std::optional<DialogTemplate> ReadIndirect(LPCDLGTEMPLATEA lpTemplate)
{
    if (!lpTemplate)
        return std::nullopt;
    return ParseDialogTemplate({ reinterpret_cast<const std::byte*>(lpTemplate), kIndirectTemplateBound });
}

// A template from the module's resources, read within the resource's own size.
std::optional<DialogTemplate> ReadResource(HINSTANCE instance, LPCSTR name)
{
    HRSRC found = FindResourceA(instance, name, RT_DIALOG);
    HGLOBAL loaded = found ? LoadResource(instance, found) : nullptr;
    const void* bytes = loaded ? LockResource(loaded) : nullptr;
    if (!bytes)
        return std::nullopt;
    return ParseDialogTemplate({ static_cast<const std::byte*>(bytes), SizeofResource(instance, found) });
}

INT_PTR RunModal(HINSTANCE instance, const DialogTemplate& t, HWND hWndParent, DLGPROC proc, LPARAM initParam)
{
    // The owner is the top-level window of the parent given, disabled while the dialog is up.
    const HWND owner = hWndParent ? GetAncestor(hWndParent, GA_ROOT) : nullptr;
    DialogTemplate modal = t;
    modal.style &= ~(WS_CHILD | DS_CONTROL);
    const bool reenable = owner && IsWindowEnabled(owner);
    if (HWND active = GetActiveWindow())
        SendMessageA(active, WM_CANCELMODE, 0, 0);
    const HWND hDlg = CreateFromTemplate(instance, modal, owner, proc, initParam, Modality::Modal);
    if (!hDlg)
        return -1;
    if (reenable)
        EnableWindow(owner, FALSE);
    INT_PTR result = 0;
    DialogState* state = DialogStateOf(hDlg);
    if (state && state->endedEarly) {
        result = state->earlyResult;
    } else if (state) {
        DialogLoop loop(hDlg);
        state->loop = &loop;
        ShowWindow(hDlg, SW_SHOW);
        UpdateWindow(hDlg);
        result = loop.RunDialog();
        if (IsDialogWindow(hDlg))
            DialogStateOf(hDlg)->loop = nullptr;
    }
    // The owner is enabled before the dialog goes, so activation returns to it.
    if (reenable && IsWindow(owner))
        EnableWindow(owner, TRUE);
    if (IsWindow(hDlg))
        DestroyWindow(hDlg);
    return result;
}

} // namespace

DialogLoop::DialogLoop(HWND hDlg)
    : ModalLoop(ModalKind::Dialog, hDlg)
{
    Describe(WindowText(hDlg), {}, static_cast<UINT>(GetWindowLongA(hDlg, GWL_STYLE)));
}

INT_PTR DialogLoop::RunDialog()
{
    const HWND hDlg = Window();
    while (!Ended()) {
        MSG msg;
        const BOOL got = GetMessageA(&msg, nullptr, 0, 0);
        if (got == 0) {
            PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        if (got < 0)
            break;
        // Hooks see the message first: a class library gives pages inside the dialog their keys.
        if (CallMsgFilterA(&msg, MSGF_DIALOGBOX))
            continue;
        if (IsWindow(hDlg) && IsDialogMessageA(hDlg, &msg))
            continue;
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return Result();
}

void DialogLoop::OnUnscriptedIdle()
{
    const HWND hDlg = Window();
    if (IsWindow(hDlg))
        SendMessageA(hDlg, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
            reinterpret_cast<LPARAM>(GetDlgItem(hDlg, IDCANCEL)));
    if (!Ended())
        End(IDCANCEL);
}

} // namespace user

HWND WINAPI CreateDialogIndirectParamA(HINSTANCE hInstance, LPCDLGTEMPLATEA lpTemplate, HWND hWndParent,
    DLGPROC lpDialogFunc, LPARAM dwInitParam)
{
    return kernel::ExportBoundary(static_cast<HWND>(nullptr), [&]() -> HWND {
        const auto t = user::ReadIndirect(lpTemplate);
        return t ? user::CreateFromTemplate(
                   hInstance, *t, hWndParent, lpDialogFunc, dwInitParam, user::Modality::Modeless)
                 : nullptr;
    });
}

HWND WINAPI CreateDialogParamA(
    HINSTANCE hInstance, LPCSTR lpTemplateName, HWND hWndParent, DLGPROC lpDialogFunc, LPARAM dwInitParam)
{
    return kernel::ExportBoundary(static_cast<HWND>(nullptr), [&]() -> HWND {
        const auto t = user::ReadResource(hInstance, lpTemplateName);
        return t ? user::CreateFromTemplate(
                   hInstance, *t, hWndParent, lpDialogFunc, dwInitParam, user::Modality::Modeless)
                 : nullptr;
    });
}

INT_PTR WINAPI DialogBoxParamA(
    HINSTANCE hInstance, LPCSTR lpTemplateName, HWND hWndParent, DLGPROC lpDialogFunc, LPARAM dwInitParam)
{
    return kernel::ExportBoundary(static_cast<INT_PTR>(-1), [&]() -> INT_PTR {
        const auto t = user::ReadResource(hInstance, lpTemplateName);
        return t ? user::RunModal(hInstance, *t, hWndParent, lpDialogFunc, dwInitParam) : -1;
    });
}

INT_PTR WINAPI DialogBoxIndirectParamA(HINSTANCE hInstance, LPCDLGTEMPLATEA hDialogTemplate, HWND hWndParent,
    DLGPROC lpDialogFunc, LPARAM dwInitParam)
{
    return kernel::ExportBoundary(static_cast<INT_PTR>(-1), [&]() -> INT_PTR {
        const auto t = user::ReadIndirect(hDialogTemplate);
        return t ? user::RunModal(hInstance, *t, hWndParent, lpDialogFunc, dwInitParam) : -1;
    });
}

BOOL WINAPI EndDialog(HWND hDlg, INT_PTR nResult)
{
    user::DialogState* state = user::IsDialogWindow(hDlg) ? user::DialogStateOf(hDlg) : nullptr;
    if (!state)
        return FALSE;
    if (state->loop) {
        state->loop->End(nResult);
    } else if (state->modal) {
        state->endedEarly = true;
        state->earlyResult = nResult;
    } else {
        ShowWindow(hDlg, SW_HIDE); // a modeless dialog is hidden; its owner destroys it
    }
    return TRUE;
}
