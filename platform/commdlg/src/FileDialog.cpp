// GetOpenFileNameA and GetSaveFileNameA: the modal Open and Save dialog over the platform's
// file system. The folder view and the hook's child dialog are in their own files; here are the
// setup, the commands and what OK makes of the name field.
#include "CommDlgIds.h"
#include "ExtendedError.h"
#include "FileChoice.h"
#include "FileDialogState.h"
#include "Templates.h"

#include <pravane/gdi/Rects.h>
#include <pravane/kernel/ExportBoundary.h>
#include <pravane/kernel/Modules.h>
#include <pravane/kernel/Paths.h>
#include <pravane/user/WindowProcBoundary.h>
#include <win32/Files.h>
#include <windows.h>

namespace commdlg {

namespace {

constexpr char kFileStateProperty[] = "ComDlgFileState";
// Neither IDOK nor -1, so RunFileDialog answers FALSE and keeps the extended error already set
// instead of replacing it with CDERR_DIALOGFAILURE.
constexpr int kChoiceFailed = 3; // the dialog's result when the choice could not be stored

std::string FolderOf(std::string_view path)
{
    return kernel::ToWindowsPath(kernel::LexicalPath(path.empty() ? std::string_view(".") : path));
}

void SetNameField(HWND dialog, FileDialogState& state, const std::string& text)
{
    state.fillingName = true;
    SetDlgItemTextA(dialog, edt1, text.c_str());
    state.fillingName = false;
}

// Moves a running dialog to another folder. The view is filled first, so a hook that asks for the
// folder during CDN_FOLDERCHANGE gets the new one.
void ChangeFolder(HWND dialog, FileDialogState& state, const std::string& folder)
{
    ShowFolder(dialog, state, folder);
    NotifyHook(dialog, state, CDN_FOLDERCHANGE);
}

// The folder the dialog opens on and the name it starts with: the folder of the caller's name
// when it has one, else the initial folder, else the current one. A pattern for a name filters.
void StartFolderAndName(HWND dialog, FileDialogState& state)
{
    const OPENFILENAMEA& ofn = *state.ofn;
    std::string name = ofn.lpstrFile ? std::string(ofn.lpstrFile) : std::string();
    std::string folder;
    // The name is cut from its folder only when that folder exists; otherwise it stays in the
    // field with its path.
    if (const std::string_view part = kernel::FolderOf(name); !part.empty() && IsFolder(FolderOf(part))) {
        folder = FolderOf(part);
        name = std::string(kernel::FileNameOf(name));
    } else if (ofn.lpstrInitialDir && *ofn.lpstrInitialDir && IsFolder(FolderOf(ofn.lpstrInitialDir))) {
        folder = FolderOf(ofn.lpstrInitialDir);
    } else {
        folder = FolderOf(".");
    }
    // The folder is off the name by now, so C:\src\*.c opens C:\src, if it exists, with *.c as the
    // pattern and an empty name field. The patterns must be in place before ShowFolder fills the
    // list.
    if (HasWildcard(name)) {
        state.typedPatterns = SplitPatterns(name);
        name.clear();
    }
    SetNameField(dialog, state, name);
    // ShowFolder and not ChangeFolder: the hook's child does not exist yet, and OnInitDialog sends
    // it CDN_FOLDERCHANGE once it does.
    ShowFolder(dialog, state, folder);
}

// Without the read-only box the dialog ends a margin below its lowest button.
void HideReadOnlyBox(HWND dialog)
{
    ShowWindow(GetDlgItem(dialog, chx1), SW_HIDE);
    RECT margin { 0, 0, 0, 7 };
    MapDialogRect(dialog, &margin);
    RECT cancel, window, client;
    GetWindowRect(GetDlgItem(dialog, IDCANCEL), &cancel);
    GetWindowRect(dialog, &window);
    GetClientRect(dialog, &client);
    POINT clientTop { 0, 0 };
    ClientToScreen(dialog, &clientTop);
    // The new client height, from the client top to a margin below Cancel, plus what the frame and
    // caption take. With Cancel ending at screen y 400, the client top at 130 and a margin of 11,
    // the client part is 281; a window 330 high with a client 300 high adds 30, giving 311.
    const int height = (cancel.bottom + margin.bottom - clientTop.y) + (gdi::Height(window) - client.bottom);
    SetWindowPos(dialog, nullptr, 0, 0, gdi::Width(window), height, SWP_NOMOVE | SWP_NOZORDER);
}

BOOL OnInitDialog(HWND dialog, OPENFILENAMEA* ofn, bool save)
{
    // The state hangs on the window before anything else is set up, since the hook's child also
    // reaches it through FileStateOf. WM_DESTROY frees it, even when setup ends the dialog early.
    auto* state = new FileDialogState;
    SetPropA(dialog, kFileStateProperty, state);
    state->ofn = ofn;
    state->save = save;
    state->defaultExtension = ofn->lpstrDefExt ? ofn->lpstrDefExt : "";
    state->filters = ParseFilters(ofn->lpstrFilter);
    // nFilterIndex counts from 1 and filterIndex from 0, so 2 selects filters[1]. 0 or a number
    // past the end leaves the first filter.
    if (ofn->nFilterIndex >= 1 && ofn->nFilterIndex <= state->filters.size())
        state->filterIndex = ofn->nFilterIndex - 1;
    SetWindowTextA(dialog, ofn->lpstrTitle ? ofn->lpstrTitle : save ? "Save As" : "Open");
    if (save) {
        SetDlgItemTextA(dialog, stc4, "Save &in:");
        SetDlgItemTextA(dialog, IDOK, "&Save");
        SetDlgItemTextA(dialog, stc2, "Save as &type:");
    }
    HWND types = GetDlgItem(dialog, cmb1);
    for (const FileFilter& filter : state->filters)
        SendMessageA(types, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(filter.name.c_str()));
    SendMessageA(types, CB_SETCURSEL, state->filterIndex, 0);
    HWND list = GetDlgItem(dialog, lst1);
    if (!(ofn->Flags & OFN_ALLOWMULTISELECT))
        SetWindowLongPtrA(list, GWL_STYLE, GetWindowLongPtrA(list, GWL_STYLE) | LVS_SINGLESEL);
    state->icons = MakeFileIcons();
    SendMessageA(list, LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(state->icons));
    // Set even when the box is about to be hidden: FinishChoice reads the flag back from it, so
    // the caller's OFN_READONLY survives.
    CheckDlgButton(dialog, chx1, (ofn->Flags & OFN_READONLY) ? BST_CHECKED : BST_UNCHECKED);
    // Done before the hook's child is made, because PlaceChild measures the client area that this
    // shrinks.
    if (ofn->Flags & OFN_HIDEREADONLY)
        HideReadOnlyBox(dialog);
    // The folder and name are settled before the hook runs, as it can ask for them from its own
    // WM_INITDIALOG.
    StartFolderAndName(dialog, *state);
    if ((ofn->Flags & OFN_ENABLEHOOK) && ofn->lpfnHook) {
        if (!CreateHookChild(dialog, *state)) {
            EndDialog(dialog, kChoiceFailed);
            return FALSE;
        }
        NotifyHook(dialog, *state, CDN_INITDONE);
        NotifyHook(dialog, *state, CDN_FOLDERCHANGE);
    }
    SetFocus(GetDlgItem(dialog, edt1));
    SendDlgItemMessageA(dialog, edt1, EM_SETSEL, 0, -1);
    // FALSE because the focus has been set here; TRUE would let the dialog manager set it to its
    // default control.
    return FALSE;
}

// Asks the user about a name that does not do; true to go on.
bool Confirm(HWND dialog, const FileDialogState& state, const std::string& path)
{
    const DWORD flags = state.ofn->Flags;
    const std::string title = state.save ? "Save As" : "Open";
    // The added backslash makes a bare drive such as "C:" mean its root rather than the current
    // folder on that drive. OFN_FILEMUSTEXIST alone also asks for the folder, so a missing folder
    // is reported before a missing file.
    if ((flags & (OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST))
        && !IsFolder(std::string(kernel::FolderOf(path)) + "\\")) {
        const std::string text = path + "\nThe path does not exist.\nCheck the path and try again.";
        MessageBoxA(dialog, text.c_str(), title.c_str(), MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    if ((flags & OFN_FILEMUSTEXIST) && !IsFile(path)) {
        const std::string text
            = std::string(kernel::FileNameOf(path)) + "\nFile not found.\nCheck the file name and try again.";
        MessageBoxA(dialog, text.c_str(), title.c_str(), MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    if (state.save && (flags & OFN_OVERWRITEPROMPT) && IsFile(path)) {
        const std::string text = path + " already exists.\nDo you want to replace it?";
        return MessageBoxA(dialog, text.c_str(), title.c_str(), MB_YESNO | MB_ICONEXCLAMATION) == IDYES;
    }
    return true;
}

// The path for a name typed alone: with the default extension when it has none, except that an
// Open dialog takes an existing file as it was typed.
std::string PathForName(const FileDialogState& state, const std::string& name)
{
    // With "txt" as the default extension, Open takes README when that file exists and README.txt
    // otherwise; Save chooses README.txt in both cases.
    const std::string typed = JoinPath(state.folder, name);
    if (!state.save && IsFile(typed))
        return typed;
    return JoinPath(state.folder, WithDefaultExtension(name, state.defaultExtension));
}

// Ends a choice already written to the caller's record, unless storing it failed. The filter index
// and read-only flag are filled in before CDN_FILEOK, so the hook sees them in the record, and the
// current directory changes only once the hook has agreed.
void FinishChoice(HWND dialog, FileDialogState& state, DWORD storeError)
{
    OPENFILENAMEA& ofn = *state.ofn;
    if (storeError) {
        SetExtendedError(storeError);
        EndDialog(dialog, kChoiceFailed);
        return;
    }
    ofn.nFilterIndex = static_cast<DWORD>(state.filterIndex + 1);
    ofn.Flags = (ofn.Flags & ~static_cast<DWORD>(OFN_READONLY))
        | (IsDlgButtonChecked(dialog, chx1) == BST_CHECKED ? OFN_READONLY : 0);
    if (NotifyHook(dialog, state, CDN_FILEOK))
        return; // the hook keeps the dialog open
    if (!(ofn.Flags & OFN_NOCHANGEDIR))
        SetCurrentDirectoryA(state.folder.c_str());
    EndDialog(dialog, IDOK);
}

// Tries the meanings of OK in turn: open the folder selected in the focused list, filter by a
// typed pattern, go to a typed folder, and only then take the text as one file or several. An
// empty field does nothing.
void OnOk(HWND dialog, FileDialogState& state)
{
    const std::vector<std::string> folders = SelectedNames(dialog, true);
    // The focus test keeps a folder left selected in the list from overriding a name typed in the
    // field.
    if (GetFocus() == GetDlgItem(dialog, lst1) && folders.size() == 1) {
        ChangeFolder(dialog, state, JoinPath(state.folder, folders.front()));
        return;
    }
    const std::vector<std::string> names = ParseNameList(NameFieldText(dialog));
    if (names.empty())
        return;
    if (names.size() == 1 && HasWildcard(names.front())) {
        state.typedPatterns = SplitPatterns(names.front());
        FillList(dialog, state);
        return;
    }
    if (names.size() == 1) {
        if (const std::string folder = JoinPath(state.folder, names.front()); IsFolder(folder)) {
            SetNameField(dialog, state, "");
            ChangeFolder(dialog, state, folder);
            return;
        }
        const std::string path = PathForName(state, names.front());
        if (Confirm(dialog, state, path))
            FinishChoice(dialog, state, StoreSingleChoice(*state.ofn, path));
        return;
    }
    if (!(state.ofn->Flags & OFN_ALLOWMULTISELECT))
        return;
    // Each name is checked before anything is stored, so one refusal leaves the caller's record as
    // it was.
    for (const std::string& name : names)
        if (!Confirm(dialog, state, JoinPath(state.folder, name)))
            return;
    FinishChoice(dialog, state, StoreMultipleChoice(*state.ofn, state.folder, names));
}

void OnTypeChosen(HWND dialog, FileDialogState& state)
{
    const LRESULT chosen = SendDlgItemMessageA(dialog, cmb1, CB_GETCURSEL, 0, 0);
    // CBN_SELCHANGE and CBN_CLOSEUP can both arrive for one choice; comparing with filterIndex
    // drops the second without refilling the list. A negative answer means that nothing is
    // selected.
    if (chosen < 0 || static_cast<size_t>(chosen) == state.filterIndex)
        return;
    state.filterIndex = static_cast<size_t>(chosen);
    // A newly chosen type replaces a typed pattern, which FillList would otherwise prefer.
    state.typedPatterns.clear();
    // Written now and not only on OK, so the hook can read the new index during CDN_TYPECHANGE.
    state.ofn->nFilterIndex = static_cast<DWORD>(chosen + 1);
    FillList(dialog, state);
    NotifyHook(dialog, state, CDN_TYPECHANGE);
}

void OnCommand(HWND dialog, FileDialogState& state, int id, int code)
{
    switch (id) {
    case IDOK:
        OnOk(dialog, state);
        break;
    case IDCANCEL:
        EndDialog(dialog, IDCANCEL);
        break;
    case cmb1:
        if (code == CBN_SELCHANGE || code == CBN_CLOSEUP)
            OnTypeChosen(dialog, state);
        break;
    case cmb2:
        if (code == CBN_SELCHANGE) {
            const LRESULT chosen = SendDlgItemMessageA(dialog, cmb2, CB_GETCURSEL, 0, 0);
            // The last entry is the folder already shown, so picking it does nothing: of C:\, C:\a
            // and C:\a\b only the first two lead anywhere.
            if (chosen >= 0 && static_cast<size_t>(chosen) + 1 < state.lookIn.size())
                ChangeFolder(dialog, state, state.lookIn[static_cast<size_t>(chosen)]);
        }
        break;
    case IDC_FOLDERUP:
        // The parent is the last entry but one; at the root there is a single entry and nowhere to
        // go.
        if (code == BN_CLICKED && state.lookIn.size() > 1)
            ChangeFolder(dialog, state, state.lookIn[state.lookIn.size() - 2]);
        break;
    }
}

void OnListNotify(HWND dialog, FileDialogState& state, const NMHDR& header)
{
    if (header.code == LVN_ITEMCHANGED) {
        const auto& change = reinterpret_cast<const NMLISTVIEW&>(header);
        // The exclusive or leaves the bits that differ between the two states, so a mere move of
        // the focus, which does not touch LVIS_SELECTED, is skipped.
        if ((change.uChanged & LVIF_STATE) && ((change.uOldState ^ change.uNewState) & LVIS_SELECTED)) {
            NameFieldFromSelection(dialog, state);
            NotifyHook(dialog, state, CDN_SELCHANGE);
        }
    } else if (header.code == NM_DBLCLK) {
        // One selected folder opens; selected files go through OnOk, which reads them from the
        // name field that the selection filled.
        const std::vector<std::string> folders = SelectedNames(dialog, true);
        if (folders.size() == 1)
            ChangeFolder(dialog, state, JoinPath(state.folder, folders.front()));
        else if (!SelectedNames(dialog, false).empty())
            OnOk(dialog, state);
    }
}

INT_PTR HandleMessage(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam, bool save)
{
    if (message == WM_INITDIALOG)
        return OnInitDialog(dialog, reinterpret_cast<OPENFILENAMEA*>(lParam), save);
    // Messages that come before WM_INITDIALOG find no state and are left to the default handling.
    FileDialogState* state = FileStateOf(dialog);
    if (!state)
        return FALSE;
    LRESULT answer = 0;
    // A dialog procedure's return value says whether it handled the message; the answer for the
    // sender goes in DWLP_MSGRESULT.
    if (AnswerHookRequest(dialog, *state, message, wParam, lParam, answer)) {
        SetWindowLongPtrA(dialog, DWLP_MSGRESULT, answer);
        return TRUE;
    }
    switch (message) {
    case WM_COMMAND:
        OnCommand(dialog, *state, LOWORD(wParam), HIWORD(wParam));
        return TRUE;
    case WM_NOTIFY:
        if (const auto* header = reinterpret_cast<const NMHDR*>(lParam); header && header->idFrom == lst1)
            OnListNotify(dialog, *state, *header);
        return TRUE;
    case WM_DRAWITEM:
        if (wParam == IDC_FOLDERUP)
            DrawFolderUpButton(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
        return TRUE;
    case WM_DESTROY:
        if (state->icons)
            ImageList_Destroy(state->icons);
        // Taking the property off along with the delete means that later messages find no state
        // rather than a freed one.
        delete static_cast<FileDialogState*>(RemovePropA(dialog, kFileStateProperty));
        return FALSE;
    }
    return FALSE;
}

// The lParam of WM_INITDIALOG already carries the caller's record, so which procedure runs is what
// tells Open from Save.
INT_PTR CALLBACK OpenDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    return user::WindowProcBoundary(
        message, [&]() -> LRESULT { return HandleMessage(dialog, message, wParam, lParam, false); });
}

INT_PTR CALLBACK SaveDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    return user::WindowProcBoundary(
        message, [&]() -> LRESULT { return HandleMessage(dialog, message, wParam, lParam, true); });
}

BOOL RunFileDialog(LPOPENFILENAMEA ofn, bool save)
{
    // Cleared first, so Cancel, which sets no error, reports 0.
    SetExtendedError(0);
    if (!ofn || ofn->lStructSize != sizeof(OPENFILENAMEA)) {
        SetExtendedError(CDERR_STRUCTSIZE);
        return FALSE;
    }
    if (!ofn->lpstrFile || ofn->nMaxFile == 0) {
        SetExtendedError(FNERR_BUFFERTOOSMALL);
        return FALSE;
    }
    HINSTANCE module = kernel::ThisModule();
    LPCDLGTEMPLATEA dialogTemplate = FindTemplate(module, MAKEINTRESOURCEA(IDD_OPENFILE));
    if (!dialogTemplate) {
        SetExtendedError(CDERR_FINDRESFAILURE);
        return FALSE;
    }
    const INT_PTR result = DialogBoxIndirectParamA(module, dialogTemplate, ofn->hwndOwner,
        save ? SaveDialogProc : OpenDialogProc, reinterpret_cast<LPARAM>(ofn));
    // -1 means the dialog could not be created; after other results the error slot is left as the
    // dialog set it.
    if (result == -1)
        SetExtendedError(CDERR_DIALOGFAILURE);
    return result == IDOK;
}

} // namespace

FileDialogState* FileStateOf(HWND dialog)
{
    return static_cast<FileDialogState*>(GetPropA(dialog, kFileStateProperty));
}

} // namespace commdlg

BOOL WINAPI GetOpenFileNameA(LPOPENFILENAMEA lpofn)
{
    return kernel::ExportBoundary(FALSE, [&] { return commdlg::RunFileDialog(lpofn, false); });
}

BOOL WINAPI GetSaveFileNameA(LPOPENFILENAMEA lpofn)
{
    return kernel::ExportBoundary(FALSE, [&] { return commdlg::RunFileDialog(lpofn, true); });
}
