// The library editor's commands: adding the selected files, making, removing and renaming
// libraries, and scanning images in as items.
#include "ItemImport.h"
#include "ItemNames.h"
#include "ItemListIds.h"
#include "LibEditorIds.h"
#include "LibraryFolders.h"
#include "LibraryModule.h"

#include <zqlib/LibEditDialog.h>
#include <zqlib/LibItemList.h>
#include <zqlib/LibNameDialogs.h>

#include <classlib/Dc.h>
#include <classlib/GdiObject.h>
#include <dib/Dib.h>

#include <win32/Files.h>
#include <windows.h>

#include "ItemSupport.h"

namespace {

// Carries out the editor's commands on library folders and on scanned pictures. A library is a
// folder below the current type's folder, so making, renaming or removing one acts on the disk
// first and changes the combo box only once that has succeeded. New items come from the selected
// files through ImportItemFile, or from a scan through DibReceived and StoreScannedImage. Both
// ways add a list row only for a name that was not there before.
bool ItemFileExists(const CString& path)
{
    return GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES;
}

CString Joined(const std::vector<CString>& names)
{
    CString text;
    for (const CString& name : names)
        text += name + "\n";
    return text;
}

} // namespace

BOOL DLibEditDialog::OnFileNameOK()
{
    if (SelectedLibrary().IsEmpty()) {
        MessageBeep(MB_ICONEXCLAMATION);
        // Still empty when the user cancelled or the folder could not be made; nothing is imported
        // then.
        if (EnsureLibrary().IsEmpty())
            return TRUE;
    }
    const CString library = GetCurrentLibPath();
    // A library path is non-empty only when a type is current, so the pointer is not null here.
    const DLibType& type = *GetCurrentLibType();
    // A replaced item already has its row, and inserting another would list it twice.
    for (const CString& file : GetSelectedFiles())
        if (zqlib::ImportItemFile(file, type, library) == zqlib::ImportOutcome::Added)
            m_listItems->InsertItem(0, zqlib::ItemNameForFile(file), 0);
    return TRUE; // the dialog stays open for more
}

CString DLibEditDialog::EnsureLibrary()
{
    if (GetCurrentLibPath().IsEmpty())
        OnNewLibrary();
    // Read again because OnNewLibrary selects the library it makes.
    return GetCurrentLibPath();
}

void DLibEditDialog::OnNewLibrary()
{
    DLibNameDlg dialog(this);
    if (dialog.DoModal() != IDOK)
        return;
    CString name = dialog.m_strName;
    // Windows drops trailing spaces from file names, so the combo entry would otherwise differ
    // from the folder's real name.
    name.TrimRight();
    if (!IsValidFileName(name, this))
        return;
    const CString folder = DLibrary::GetLibraryBase() + GetCurrentLibType()->lpszFolder + "\\" + name;
    // This also fails when the folder already exists, so one library does not get two combo
    // entries.
    if (!CreateDirectoryA(folder, nullptr)) {
        AfxMessageBox(zqlib::g_module.String(IDS_CANNOT_CREATE_LIBRARY), MB_ICONEXCLAMATION);
        return;
    }
    // AddString returns the index the name landed on, which selects it wherever the combo placed
    // it. SetCurSel sends no notification, hence the direct call that follows.
    m_comboLib.SetCurSel(m_comboLib.AddString(name));
    OnLibraryChange();
}

void DLibEditDialog::OnDeleteLibrary()
{
    const int selected = m_comboLib.GetCurSel();
    // Taken while the selection still stands: the path is built from the combo's text, which
    // DeleteString changes later.
    const CString folder = GetCurrentLibPath();
    if (selected == CB_ERR || folder.IsEmpty())
        return;
    if (AfxMessageBox(zqlib::g_module.String(IDS_CONFIRM_DELETE_LIBRARY), MB_YESNO | MB_ICONQUESTION)
        != IDYES)
        return;
    // Removing the folder would fail after the items are gone when it holds anything else:
    // nothing is deleted then, and the user learns what is in the way.
    if (const std::vector<CString> others = zqlib::ListForeignEntries(folder); !others.empty()) {
        CString text;
        text.Format(zqlib::g_module.String(IDS_LIBRARY_HOLDS_OTHERS), static_cast<LPCTSTR>(Joined(others)));
        AfxMessageBox(text, MB_ICONEXCLAMATION);
    } else if (zqlib::RemoveLibraryFolder(folder)) {
        m_comboLib.DeleteString(static_cast<UINT>(selected));
        m_comboLib.SetCurSel(0);
        if (m_comboLib.GetCount() == 0)
            m_comboLib.Invalidate();
    } else {
        AfxMessageBox(zqlib::g_module.String(IDS_CANNOT_DELETE_LIBRARY), MB_ICONEXCLAMATION);
    }
    // Runs after a refusal or failure as well: a removal that stopped halfway may have taken some
    // items, and the list is read afresh from disk.
    OnLibraryChange();
}

void DLibEditDialog::OnRenameLibrary()
{
    const int selected = m_comboLib.GetCurSel();
    const CString folder = GetCurrentLibPath();
    if (selected == CB_ERR || folder.IsEmpty())
        return;
    DLibNameDlg dialog(this);
    dialog.m_strName = SelectedLibrary();
    if (dialog.DoModal() != IDOK || !IsValidFileName(dialog.m_strName, this))
        return;
    const CString renamed
        = DLibrary::GetLibraryBase() + GetCurrentLibType()->lpszFolder + "\\" + dialog.m_strName;
    // Moves the folder with its contents, so the item names stay the same and the list needs no
    // refill.
    if (!MoveFileA(folder, renamed)) {
        AfxMessageBox(zqlib::g_module.String(IDS_CANNOT_RENAME_LIBRARY), MB_ICONEXCLAMATION);
        return;
    }
    // A combo entry's text cannot be changed in place, so the old one is deleted and the new one
    // added and selected.
    m_comboLib.DeleteString(static_cast<UINT>(selected));
    m_comboLib.SetCurSel(m_comboLib.AddString(dialog.m_strName));
}

void DLibEditDialog::OnAcquire()
{
    TwainExclusive(TRUE);
    SetDefWindow(this);
    if (HGLOBAL image = TWAcquireImagesEx(this, nullptr))
        DibReceived(image, nullptr);
    TwainExclusive(FALSE);
}

void DLibEditDialog::DibReceived(void* dib, TW_IMAGEINFO*)
{
    const bool showPreview = m_chkPreview.GetSafeHwnd() && m_chkPreview.GetCheck() == BST_CHECKED;
    if (!dib) {
        if (showPreview)
            ShowFilePreview(m_bmpBlank.get());
        return;
    }
    BITMAPINFOHEADER header {};
    const DLibType* type = GetCurrentLibType();
    // Checked before the handle goes into an item, because a DLibDib fits only a library of raster
    // pictures and later steps rely on a sound header.
    if (!type || type->nTypeID != LIBTYPE_DIB || !GetDIBInfo(static_cast<HGLOBAL>(dib), &header)) {
        // A source whose image does not hold what its header claims: nothing is stored.
        GlobalFree(static_cast<HGLOBAL>(dib));
        AfxMessageBox(zqlib::g_module.String(IDS_BAD_SCANNED_IMAGE), MB_ICONEXCLAMATION);
        return;
    }
    DLibDib item;
    // The item holds the handle from here on, so the later paths do not free it themselves.
    item.GetDIB().m_hImage = static_cast<HGLOBAL>(dib);

    auto preview = MakePreview([&](CDC& dc) {
        const CRect at = zqlib::FitRasterRect(m_rcPreview, item.GetSize());
        item.GetDIB().Draw(&dc, at.left, at.top, at.Width(), at.Height(), -1, 3);
    });
    if (showPreview)
        ShowFilePreview(preview ? preview.get() : m_bmpBlank.get());
    // Done after the static has been given its new bitmap, because the assignment destroys the
    // previous preview.
    m_bmpPreview = std::move(preview);
    StoreScannedImage(item);
}

void DLibEditDialog::StoreScannedImage(DLibItem& item)
{
    const DLibType& type = *GetCurrentLibType();
    // An invalid name or a refused overwrite opens the name dialog again, so the scan is not lost
    // to a bad name. Cancelling or an empty name drops it, as does having no library.
    for (;;) {
        DLibItemNameDlg dialog(this);
        if (dialog.DoModal() != IDOK || dialog.m_strName.IsEmpty()) {
            if (m_chkPreview.GetSafeHwnd() && m_chkPreview.GetCheck() == BST_CHECKED)
                ShowFilePreview(m_bmpBlank.get());
            return;
        }
        EnableSource(nullptr);
        const CString library = EnsureLibrary();
        if (library.IsEmpty())
            return;
        const CString name = dialog.m_strName;
        if (!IsValidFileName(name, this))
            continue;
        const CString target = library + "\\" + name;
        // Remembered from before the write, which creates the file and would hide whether a row is
        // needed.
        const bool existed = ItemFileExists(target);
        if (existed) {
            CString question;
            question.Format(zqlib::g_module.String(IDS_ITEM_EXISTS), static_cast<LPCTSTR>(name));
            if (AfxMessageBox(question, MB_YESNO | MB_ICONQUESTION) != IDYES)
                continue;
        }
        if (item.WriteItem(CSize(type.cxIcon, type.cyIcon), target) && !existed)
            m_listItems->InsertItem(0, name, 0);
        return;
    }
}
