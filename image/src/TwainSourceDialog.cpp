// Dialog 102: the sources in a tree, the acquiring-mode check box, Refresh List and Help.
#include "TwainSourceDialog.h"

#include "TwainIds.h"

#include <classlib/Wnd.h>
#include <zqhelp/HelpButton.h>

#include <win32/Controls.h>
#include <win32/Dialogs.h>
#include <win32/ImageList.h>
#include <win32/Messages.h>
#include <win32/Resources.h>
#include <win32/TreeView.h>
#include <win32/Window.h>

#include <string>

namespace jvimage32 {

namespace {

// Shows the sources and gathers the user's choice in a SourceDialogRecord, which outlives the
// window and holds the list, the selected index and the acquiring mode. Setup fills the tree from
// the record, selection notices write the index back, and OK applies the choice before storing it.
// Refresh List renews the record and rebuilds the tree. The window finds its state through a
// DialogRun pointer kept in its user data.
constexpr int kTreeImageWidth = 19;
constexpr COLORREF kTreeMaskColour = RGB(255, 255, 255);
constexpr int kStringLength = 64;

// Lives on the stack of RunSourceDialog, which is sound only because the dialog is modal: the
// window's pointer to it is not used after that call ends.
struct DialogRun {
    SourceDialogRecord* record;
    HMODULE module;
    DHelpButton help;
    // Created during setup and destroyed at WM_DESTROY.
    HIMAGELIST images = nullptr;
};

std::string ModuleString(HMODULE module, UINT id)
{
    // A missing string comes back empty, and one longer than 63 characters is cut to leave room
    // for the terminating zero.
    char text[kStringLength] = {};
    LoadStringA(module, id, text, sizeof text);
    return text;
}

void FillTree(HWND dialog, DialogRun& run)
{
    HWND tree = GetDlgItem(dialog, IDC_TWAIN_SOURCE_TREE);
    SendMessageA(tree, TVM_SETIMAGELIST, TVSIL_NORMAL, reinterpret_cast<LPARAM>(run.images));
    // Deleting the items selects others on the way: the chosen index must survive it.
    const int selected = run.record->Selected();
    SendMessageA(tree, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT));
    run.record->SetSelected(selected);
    HTREEITEM chosen = nullptr;
    for (int i = 0; i < run.record->Count(); ++i) {
        std::string name = run.record->NameAt(i);
        // A nameless entry is left out of the tree but keeps its index in the record.
        if (name.empty())
            continue;
        TVINSERTSTRUCTA insert {};
        insert.hParent = TVI_ROOT;
        insert.hInsertAfter = TVI_SORT;
        insert.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM | TVIF_CHILDREN;
        insert.item.pszText = name.data();
        insert.item.iImage = 0;
        insert.item.iSelectedImage = 1;
        insert.item.cChildren = 1; // the expander is shown, as for a device with settings
        // The tree sorts by name, so an item's position says nothing about its place in the
        // record; the index travels with the item and comes back in TVN_SELCHANGEDA.
        insert.item.lParam = i;
        HTREEITEM item = TreeView_InsertItem(tree, &insert);
        if (i == selected)
            chosen = item;
    }
    if (chosen)
        SendMessageA(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(chosen));
    // Set once more, since filling the tree can also send selection notices. It also keeps the
    // index when no item matched it.
    run.record->SetSelected(selected);
}

void OnInitDialog(HWND dialog, DialogRun& run)
{
    SourceDialogRecord& record = *run.record;
    if (record.Kind() == SourceDialogKind::Select) {
        ShowWindow(GetDlgItem(dialog, IDC_TWAIN_REFRESH), SW_HIDE);
        SetWindowTextA(dialog, ModuleString(run.module, IDS_TWAIN_SELECT_SOURCE).c_str());
        SetDlgItemTextA(dialog, IDOK, ModuleString(run.module, IDS_TWAIN_OK).c_str());
    }
    HBITMAP picture = LoadBitmapA(run.module, MAKEINTRESOURCEA(IDB_TWAIN_PICTURE));
    SendDlgItemMessageA(
        dialog, IDC_TWAIN_PICTURE, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(picture));
    // The bitmap is cut into images 19 pixels wide with white as transparent; image 0 is the plain
    // item and image 1 the selected one.
    run.images = ImageList_LoadBitmap(
        run.module, MAKEINTRESOURCEA(IDB_TWAIN_TREE), kTreeImageWidth, 0, kTreeMaskColour);
    // The tree takes the image list from `run`, so the list has to be loaded first.
    FillTree(dialog, run);
    run.help.SubclassDlgItem(IDC_TWAIN_HELP, CWnd::FromHandle(dialog));
    if (record.Twain())
        CheckDlgButton(dialog, IDC_TWAIN_MULTIPLE, record.AcquiringMode() ? BST_CHECKED : 0);
    else
        EnableWindow(GetDlgItem(dialog, IDC_TWAIN_MULTIPLE), FALSE);
}

BOOL OnCommand(HWND dialog, DialogRun& run, WORD id)
{
    SourceDialogRecord& record = *run.record;
    switch (id) {
    case IDOK:
        // The check box is read into the record first, as StoreChoices below saves what the record
        // holds.
        record.SetAcquiringMode(IsDlgButtonChecked(dialog, IDC_TWAIN_MULTIPLE) == BST_CHECKED);
        record.ApplySelection();
        record.StoreChoices();
        // The 1 here and the 0 on Cancel become the result of RunSourceDialog, by which the caller
        // tells acceptance from cancelling.
        EndDialog(dialog, 1);
        return TRUE;
    case IDCANCEL:
        // The close box comes here too; it acts only while Cancel does.
        if (IsWindowEnabled(GetDlgItem(dialog, IDCANCEL)))
            EndDialog(dialog, 0);
        return TRUE;
    case IDC_TWAIN_HELP:
        run.help.OnButtonClick();
        return TRUE;
    case IDC_TWAIN_REFRESH:
        record.RefreshList();
        FillTree(dialog, run);
        return TRUE;
    }
    return FALSE;
}

// The whole body is a try block because an exception must not pass through the Windows code that
// calls this procedure; one that is caught counts as an unhandled message.
INT_PTR CALLBACK SourceDialogProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam)
try {
    if (msg == WM_INITDIALOG) {
        // Stored before the setup runs, because filling the tree sends notices back into this
        // procedure, and they need the pointer.
        SetWindowLongPtrA(dialog, DWLP_USER, lParam);
        OnInitDialog(dialog, *reinterpret_cast<DialogRun*>(lParam));
        return TRUE;
    }
    auto* run = reinterpret_cast<DialogRun*>(GetWindowLongPtrA(dialog, DWLP_USER));
    // Messages that arrive before WM_INITDIALOG, such as WM_SETFONT, find no state yet and get the
    // default handling.
    if (!run)
        return FALSE;
    switch (msg) {
    case WM_COMMAND:
        return OnCommand(dialog, *run, LOWORD(wParam));
    case WM_NOTIFY: {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        if (header->idFrom == IDC_TWAIN_SOURCE_TREE && header->code == TVN_SELCHANGEDA)
            run->record->SetSelected(
                static_cast<int>(reinterpret_cast<const NMTREEVIEWA*>(lParam)->itemNew.lParam));
        return FALSE;
    }
    case WM_DESTROY:
        // The tree does not own its normal image list, so the list is detached first and then
        // destroyed here.
        SendDlgItemMessageA(dialog, IDC_TWAIN_SOURCE_TREE, TVM_SETIMAGELIST, TVSIL_NORMAL, 0);
        ImageList_Destroy(run->images);
        run->images = nullptr;
        return FALSE;
    }
    return FALSE;
} catch (...) {
    return FALSE;
}

} // namespace

int RunSourceDialog(SourceDialogRecord& record, HMODULE module)
{
    // The kind of dialog decides which help topic the Help button is given.
    DialogRun run { &record, module,
        DHelpButton(record.Kind() == SourceDialogKind::Acquire ? "twacquire" : "twselectsrc") };
    return static_cast<int>(DialogBoxParamA(module, MAKEINTRESOURCEA(IDD_TWAIN_SOURCES), record.Active(),
        SourceDialogProc, reinterpret_cast<LPARAM>(&run)));
}

} // namespace jvimage32
