// The library editor: running the extended open dialog, the type, library and filter choices,
// both previews, and the settings the dialog keeps between runs.
#include "FileHandles.h"
#include "LibEditorIds.h"
#include "LibraryFolders.h"
#include "LibraryModule.h"

#include <zqlib/LibEditDialog.h>
#include <zqlib/LibItemList.h>

#include <classlib/CommonControls.h>
#include <classlib/DataExchange.h>
#include <classlib/Dc.h>
#include <classlib/GdiObject.h>
#include <jv32/Settings.h>
#include <zqhelp/HelpButton.h>

#include <win32/CommDlg.h>
#include <win32/Files.h>
#include <windows.h>

#include <algorithm>

namespace {

// Hide read-only, keep the folder, hook, child template, several files, existing files only,
// Explorer style, long names.
constexpr DWORD kEditorFlags = 0x28126C;
// Room for the folder and as many quoted names as the name field holds.
constexpr size_t kFileBufferSize = 64 * 1024;
// OnInitDone reads the position and both preview choices under this key, and OnDestroy writes
// them.
constexpr char kSettingsKey[] = "LibEditDlg";
constexpr UINT kItemIcon = 213;

// A plain file of that name does not count as a folder.
bool IsExistingFolder(const CString& path)
{
    const DWORD attributes = GetFileAttributesA(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

} // namespace

IMPLEMENT_DYNAMIC(DLibEditDialog, CFileDialog)

int DLibEditDialog::m_bTwainExclusive = 0;

// The combos react to CBN_CLOSEUP, which a selection set from code does not send. Code that
// changes a selection therefore calls the matching handler itself.
BEGIN_MESSAGE_MAP(DLibEditDialog, CFileDialog)
    ON_WM_DESTROY()
    ON_CBN_CLOSEUP(IDC_LIBEDIT_TYPE, OnLibTypeChange)
    ON_CBN_CLOSEUP(IDC_LIBEDIT_LIBRARY, OnLibraryChange)
    ON_CBN_CLOSEUP(IDC_LIBEDIT_FILTER, OnFilterChange)
    ON_BN_CLICKED(IDC_LIBEDIT_SHOWPREVIEW, OnShowPreview)
    ON_BN_CLICKED(IDC_LIBEDIT_SHOWITEMPREVIEW, OnShowItemPreview)
    ON_BN_CLICKED(IDC_LIBEDIT_NEWLIB, OnNewLibrary)
    ON_BN_CLICKED(IDC_LIBEDIT_DELETELIB, OnDeleteLibrary)
    ON_BN_CLICKED(IDC_LIBEDIT_RENAMELIB, OnRenameLibrary)
    ON_BN_CLICKED(IDC_LIBEDIT_ACQUIRE, OnAcquire)
    ON_NOTIFY(LVN_ITEMCHANGED, IDC_LIBEDIT_ITEMLIST, OnItemChanged)
END_MESSAGE_MAP()

DLibEditDialog::DLibEditDialog(CWnd* parent)
    : CFileDialog(TRUE, nullptr, nullptr, kEditorFlags, nullptr, parent)
    , m_btnHelp(std::make_unique<DHelpButton>("libedit"))
    , m_listItems(std::make_unique<DLibItemList>(this))
    , m_pszFile(kFileBufferSize, '\0')
{
}

// Defined here because deleting through the unique_ptr members needs the complete types that the
// headers above supply.
DLibEditDialog::~DLibEditDialog() = default;

// Prepares the open dialog's structure and runs it. The result is 0 however the dialog ends, since
// its work is done by commands while it is open.
INT_PTR DLibEditDialog::DoModal()
{
    // Held until the function returns, so the module's resources stay in use for the dialog's
    // whole run.
    const auto resources = zqlib::g_module.UseResources();
    m_ofn.hInstance = zqlib::g_module.Instance();
    m_ofn.lpTemplateName = MAKEINTRESOURCEA(IDD_LIBEDIT);
    m_ofn.Flags |= kEditorFlags;
    // Clears names left by an earlier run, which would otherwise appear as the initial file name
    // and be returned by GetPathName.
    std::fill(m_pszFile.begin(), m_pszFile.end(), '\0');
    m_ofn.lpstrFile = m_pszFile.data();
    m_ofn.nMaxFile = static_cast<DWORD>(m_pszFile.size());

    // Every type's entries one after the other in the standard type list; the filter combo
    // shows the current type's share of it.
    CString filter;
    for (int type = 0; type < DLibrary::GetLibTypeCount(); ++type) {
        const CString text = DLibrary::GetLibType(type).lpszFilter;
        m_aFilterNames[type].RemoveAll();
        // Entries have the form "name:pattern|". In "Pictures:*.gif|All:*.*|" the first colon is
        // at 8 and the first bar at 14, so the name is "Pictures" and the next entry starts at 15.
        for (int at = 0; at < text.GetLength();) {
            const int colon = text.Find(':', at);
            const int bar = text.Find('|', at);
            // An entry without both separators in order ends the parsing. Otherwise the position
            // moves past a bar each time, so the loop finishes.
            if (colon < 0 || bar < 0 || bar < colon)
                break;
            m_aFilterNames[type].AddTail(text.Mid(at, colon - at));
            at = bar + 1;
        }
        filter += text;
    }
    // Becomes the second of the two zeros that end the filter list: "A:*.a|" plus this bar turns
    // into "A", zero, "*.a", zero, zero.
    filter += '|';
    // The extra character is the string's own terminating zero. The copy is a member because
    // lpstrFilter keeps a bare pointer that must stay valid while the dialog runs.
    m_filter.assign(static_cast<LPCTSTR>(filter), static_cast<LPCTSTR>(filter) + filter.GetLength() + 1);
    std::replace_if(
        m_filter.begin(), m_filter.end(), [](char c) { return c == '|' || c == ':'; }, '\0');
    m_ofn.lpstrFilter = m_filter.data();

    m_strTitle = zqlib::g_module.String(IDS_LIBEDIT_TITLE);
    m_ofn.lpstrTitle = m_strTitle;
    // No type is current until OnInitDialog sets one; GetCurrentLibType returns null meanwhile.
    m_nCurType = -1;
    CFileDialog::DoModal();
    return 0;
}

// Ties the members to the template's controls. Before this runs they have no window, which is why
// SelectedLibrary and others test GetSafeHwnd.
void DLibEditDialog::DoDataExchange(CDataExchange* pDX)
{
    CFileDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_LIBEDIT_TYPE, m_comboType);
    DDX_Control(pDX, IDC_LIBEDIT_LIBRARY, m_comboLib);
    DDX_Control(pDX, IDC_LIBEDIT_FILTER, m_comboFilter);
    DDX_Control(pDX, IDC_LIBEDIT_HELP, *m_btnHelp);
    DDX_Control(pDX, IDC_LIBEDIT_ITEMLIST, *m_listItems);
    DDX_Control(pDX, IDC_LIBEDIT_PREVIEW, m_stPreview);
    DDX_Control(pDX, IDC_LIBEDIT_ITEMPREVIEW, m_stItemPreview);
    DDX_Control(pDX, IDC_LIBEDIT_SHOWPREVIEW, m_chkPreview);
    DDX_Control(pDX, IDC_LIBEDIT_SHOWITEMPREVIEW, m_chkItemPreview);
}

BOOL DLibEditDialog::OnInitDialog()
{
    // Must come first: the base class runs the data exchange that attaches the controls used
    // below.
    CFileDialog::OnInitDialog();
    m_comboType.SetExtendedUI();
    m_comboLib.SetExtendedUI();
    m_comboFilter.SetExtendedUI();
    // The list view asks its owner for the cut state instead of storing it, so the look can follow
    // the clipboard.
    m_listItems->SetCallbackMask(LVIS_CUT);

    // With an Explorer-style template this window is a child of the real dialog, so the standard
    // controls belong to the parent.
    HWND frame = ::GetParent(m_hWnd);
    const CString add = zqlib::g_module.String(IDS_ADD);
    ::SendMessageA(frame, CDM_SETCONTROLTEXT, IDOK, reinterpret_cast<LPARAM>(static_cast<LPCTSTR>(add)));
    // The standard type combo is hidden but still in use: OnFilterChange drives it to apply a
    // filter.
    for (int control : { IDCANCEL, cmb1, stc2 })
        ::SendMessageA(frame, CDM_HIDECONTROL, static_cast<WPARAM>(control), 0);

    // Missing folders are made at once; the user is told which types were missing.
    const CString base = DLibrary::GetLibraryBase();
    // The base comes before the type folders because CreateDirectoryA makes one level at a time.
    if (!IsExistingFolder(base))
        CreateDirectoryA(base, nullptr);
    CString absent;
    for (int type = 0; type < DLibrary::GetLibTypeCount(); ++type) {
        const DLibType& row = DLibrary::GetLibType(type);
        const CString folder = base + row.lpszFolder;
        if (!IsExistingFolder(folder)) {
            absent += CString(row.lpszName) + "\n";
            CreateDirectoryA(folder, nullptr);
        }
        // OnLibTypeChange uses the combo index as the type index, so the entries must stay in this
        // order.
        m_comboType.AddString(row.lpszName);
    }
    if (!absent.IsEmpty()) {
        CString text;
        text.Format(zqlib::g_module.String(IDS_ABSENT_TYPES), static_cast<LPCTSTR>(absent));
        AfxMessageBox(text, MB_ICONEXCLAMATION);
    }

    m_comboType.SetCurSel(0);
    // Set before the call, so that OnLibTypeChange compares type 0 with itself and keeps the
    // clipboard.
    m_nCurType = 0;
    OnLibTypeChange();

    // MakePreview takes the bitmap size from this rectangle, so it must be known before the blank
    // one is made.
    m_stPreview.GetClientRect(&m_rcPreview);
    m_bmpBlank = MakePreview([](CDC&) {});
    m_imageList = std::make_unique<CImageList>();
    if (m_imageList->Create(16, 16, ILC_COLOR24 | ILC_MASK, 1, 0)) {
        if (HICON icon = static_cast<HICON>(
                LoadImageA(zqlib::g_module.Instance(), MAKEINTRESOURCEA(kItemIcon), IMAGE_ICON, 16, 16, 0)))
            m_imageList->Add(icon);
        m_listItems->SetImageList(m_imageList.get(), LVSIL_SMALL);
    }
    GetDlgItem(IDC_LIBEDIT_ACQUIRE)->EnableWindow(GetCurrentLibType()->nTypeID == LIBTYPE_DIB);
    return TRUE;
}

void DLibEditDialog::OnInitDone()
{
    RestoreDialogPosition(kSettingsKey, ::GetParent(m_hWnd));
    int previewFile = 0;
    ReadDialogKey(kSettingsKey, "PreviewFile", previewFile, HKEY_PRODUCT_USER);
    // Starts from the file preview's value, which stands wherever the second read leaves it
    // untouched.
    int previewItem = previewFile;
    ReadDialogKey(kSettingsKey, "PreviewItem", previewItem, HKEY_PRODUCT_USER);
    m_chkPreview.SetCheck(previewFile ? BST_CHECKED : BST_UNCHECKED);
    m_chkItemPreview.SetCheck(previewItem ? BST_CHECKED : BST_UNCHECKED);
}

void DLibEditDialog::OnDestroy()
{
    // The position and the check boxes are read while their windows still exist.
    SaveDialogPosition(kSettingsKey, ::GetParent(m_hWnd));
    WriteDialogKey(
        kSettingsKey, "PreviewFile", m_chkPreview.GetCheck() == BST_CHECKED ? 1 : 0, HKEY_PRODUCT_USER);
    WriteDialogKey(
        kSettingsKey, "PreviewItem", m_chkItemPreview.GetCheck() == BST_CHECKED ? 1 : 0, HKEY_PRODUCT_USER);
    // The statics let go of the previews before the bitmaps go with the object.
    m_stPreview.SetBitmap(nullptr);
    m_stItemPreview.SetBitmap(nullptr);
    CFileDialog::OnDestroy();
}

CString DLibEditDialog::GetPathName() const
{
    if (m_hWnd) {
        // Asks the dialog while it is open and has a file name; otherwise the answer comes from
        // the buffer given to it.
        if (!CFileDialog::GetFileName().IsEmpty()) {
            const CString path = CFileDialog::GetPathName();
            if (!path.IsEmpty())
                return path;
        }
    }
    return CString(m_pszFile.data());
}

std::vector<CString> DLibEditDialog::GetSelectedFiles() const
{
    return zqlib::SplitSelection(GetPathName());
}

DLibType* DLibEditDialog::GetCurrentLibType() const
{
    return m_nCurType < 0 ? nullptr : &DLibrary::GetLibType(m_nCurType);
}

CString DLibEditDialog::SelectedLibrary()
{
    // Works without a window too, giving an empty name, as it does when nothing is selected.
    const int selected = m_comboLib.GetSafeHwnd() ? m_comboLib.GetCurSel() : CB_ERR;
    CString name;
    if (selected != CB_ERR)
        m_comboLib.GetLBText(selected, name);
    return name;
}

CString DLibEditDialog::GetCurrentLibPath()
{
    const CString library = SelectedLibrary();
    // An empty path is how callers learn that no library is chosen.
    if (m_nCurType < 0 || library.IsEmpty())
        return CString();
    return DLibrary::GetLibraryBase() + GetCurrentLibType()->lpszFolder + "\\" + library;
}

void DLibEditDialog::OnLibTypeChange()
{
    // The result is CB_ERR, which is negative, when nothing is selected; the current type then
    // stays.
    const int type = m_comboType.GetCurSel();
    if (type < 0 || type >= DLibrary::GetLibTypeCount())
        return;
    if (m_nCurType >= 0) {
        const DLibType& before = DLibrary::GetLibType(m_nCurType);
        const DLibType& after = DLibrary::GetLibType(type);
        // Items pasted into another type must be of its class and thumbnail size.
        if (before.pItemClass != after.pItemClass || before.cxIcon != after.cxIcon
            || before.cyIcon != after.cyIcon)
            m_listItems->EmptyClipboard();
    }
    // Must precede the refills below: OnFilterChange and FillLibraries work from the current type.
    m_nCurType = type;

    m_comboFilter.ResetContent();
    for (POSITION pos = m_aFilterNames[type].GetHeadPosition(); pos;)
        m_comboFilter.AddString(m_aFilterNames[type].GetNext(pos));
    m_comboFilter.SetCurSel(0);
    OnFilterChange();

    FillLibraries(CString());
    GetDlgItem(IDC_LIBEDIT_ACQUIRE)->EnableWindow(GetCurrentLibType()->nTypeID == LIBTYPE_DIB);
}

// Refills the combo from disk and selects `select` if it is there, else the first library. With no
// library at all nothing is selected, and OnLibraryChange disables the list and its commands.
void DLibEditDialog::FillLibraries(const CString& select)
{
    m_comboLib.ResetContent();
    const CString folder = DLibrary::GetLibraryBase() + GetCurrentLibType()->lpszFolder;
    for (const CString& name : zqlib::ListSubfolders(folder))
        m_comboLib.AddString(name);
    const int chosen = select.IsEmpty() ? CB_ERR : m_comboLib.FindStringExact(-1, select);
    if (chosen != CB_ERR)
        m_comboLib.SetCurSel(chosen);
    else if (m_comboLib.GetCount() > 0)
        m_comboLib.SetCurSel(0);
    OnLibraryChange();
}

// Rebuilds everything that depends on the chosen library: the enabled state of the controls, the
// item rows and the item preview.
void DLibEditDialog::OnLibraryChange()
{
    const CString path = GetCurrentLibPath();
    const BOOL chosen = !path.IsEmpty();
    m_listItems->EnableWindow(chosen);
    GetDlgItem(IDC_LIBEDIT_DELETELIB)->EnableWindow(chosen);
    GetDlgItem(IDC_LIBEDIT_RENAMELIB)->EnableWindow(chosen);
    m_listItems->DeleteAllItems();
    if (chosen)
        for (const CString& name : zqlib::ListItemFiles(path))
            m_listItems->InsertItem(0, name, 0);
    // The new rows start unselected, so this normally clears the preview of an item no longer
    // listed.
    RenewItemPreview();
}

// Translates the visible choice into an index in the standard type list, where the types' filters
// follow one another. With 3 filters in type 0, the second filter of type 1 has index 3 + 1 = 4.
void DLibEditDialog::OnFilterChange()
{
    int index = 0;
    for (int type = 0; type < m_nCurType; ++type)
        index += static_cast<int>(m_aFilterNames[type].GetCount());
    // An empty filter combo answers -1, which counts as the first entry.
    index += std::max(0, m_comboFilter.GetCurSel());
    // Setting the hidden combo's selection sends no notification, so the close-up command is sent
    // by hand to make the dialog apply the filter.
    HWND frame = ::GetParent(m_hWnd);
    HWND types = ::GetDlgItem(frame, cmb1);
    ::SendMessageA(types, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    ::SendMessageA(frame, WM_COMMAND, MAKEWPARAM(cmb1, CBN_CLOSEUP), reinterpret_cast<LPARAM>(types));
}

// Draws into a new bitmap of the preview's size and returns it to the caller, which must keep it
// alive while a static shows it. Null means that GDI could not supply the DC or the bitmap;
// callers then show the blank one.
std::unique_ptr<CBitmap> DLibEditDialog::MakePreview(const std::function<void(CDC&)>& draw)
{
    CClientDC window(this);
    CDC memory;
    auto bitmap = std::make_unique<CBitmap>();
    if (!memory.CreateCompatibleDC(&window)
        || !bitmap->CreateCompatibleBitmap(&window, m_rcPreview.Width(), m_rcPreview.Height()))
        return nullptr;
    CBitmap* old = memory.SelectObject(bitmap.get());
    // A new bitmap's contents are undefined, and a fitted picture may leave margins, so the
    // dialog's background colour is laid down first.
    memory.FillSolidRect(&m_rcPreview, GetSysColor(COLOR_BTNFACE));
    draw(memory);
    // The bitmap must leave the DC before it is used elsewhere or deleted.
    memory.SelectObject(old);
    return bitmap;
}

void DLibEditDialog::ShowFilePreview(CBitmap* bitmap)
{
    m_stPreview.SetBitmap(bitmap ? static_cast<HBITMAP>(*bitmap) : nullptr);
}

void DLibEditDialog::ShowItemPreview(CBitmap* bitmap)
{
    m_stItemPreview.SetBitmap(bitmap ? static_cast<HBITMAP>(*bitmap) : nullptr);
}

void DLibEditDialog::OnFileNameChange()
{
    if (m_chkPreview.GetCheck() == BST_CHECKED)
        RenewFilePreview();
}

void DLibEditDialog::RenewFilePreview()
{
    const CString path = GetPathName();
    const DWORD attributes = path.IsEmpty() ? INVALID_FILE_ATTRIBUTES : GetFileAttributesA(path);
    // A quotation mark means that several files are selected, which have no single preview.
    if (path.Find('"') >= 0 || attributes == INVALID_FILE_ATTRIBUTES
        || (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        ShowFilePreview(m_bmpBlank.get());
        // Destroyed only after the static has switched to the blank bitmap.
        m_bmpPreview.reset();
        m_stPreview.UpdateWindow();
        return;
    }
    std::unique_ptr<DLibItem> item(static_cast<DLibItem*>(GetCurrentLibType()->pItemClass->CreateObject()));
    auto preview = MakePreview([&](CDC& dc) { item->DrawPreview(path, &dc, m_rcPreview); });
    if (m_chkPreview.GetCheck() == BST_CHECKED)
        ShowFilePreview(preview ? preview.get() : m_bmpBlank.get());
    // The previous bitmap is destroyed by this assignment, after the static has been given
    // another.
    m_bmpPreview = std::move(preview);
}

// Switching the preview on draws the present selection, since OnFileNameChange draws nothing while
// the box is unchecked.
void DLibEditDialog::OnShowPreview()
{
    if (m_chkPreview.GetCheck() == BST_CHECKED)
        RenewFilePreview();
    else
        ShowFilePreview(m_bmpBlank.get());
}

void DLibEditDialog::RenewItemPreview()
{
    if (m_chkItemPreview.GetCheck() != BST_CHECKED) {
        ShowItemPreview(m_bmpBlank.get());
        return;
    }
    std::unique_ptr<CBitmap> preview;
    // No selection or several selected items leave `preview` null, and the blank bitmap is shown.
    if (m_listItems->GetSelectedCount() == 1) {
        const int index = m_listItems->GetNextItem(-1, LVNI_SELECTED);
        CFile file;
        const CString path = GetCurrentLibPath() + "\\" + m_listItems->GetItemText(index, 0);
        if (zqlib::OpenFileToRead(file, path, CFile::modeRead | CFile::shareDenyWrite)) {
            // The checked reader: a file that is not a sound item of this type shows nothing.
            std::unique_ptr<DLibItem> item(DLibItem::ReadItem(file));
            // A sound item of another class may lie in the folder; it is not previewed here.
            if (item && item->IsKindOf(GetCurrentLibType()->pItemClass))
                preview = MakePreview([&](CDC& dc) { item->DrawSelfPreview(&dc, m_rcPreview, -1); });
        }
    }
    ShowItemPreview(preview ? preview.get() : m_bmpBlank.get());
    m_bmpItemPreview = std::move(preview);
}

void DLibEditDialog::OnShowItemPreview()
{
    RenewItemPreview();
}

void DLibEditDialog::OnItemChanged(NMHDR* header, LRESULT* result)
{
    const auto* change = reinterpret_cast<const NMLISTVIEW*>(header);
    // The exclusive or keeps the bits that changed, so a mere focus change does not read the item
    // file again. Going from unselected to selected, or back, leaves LVIS_SELECTED set.
    if ((change->uChanged & LVIF_STATE) && ((change->uOldState ^ change->uNewState) & LVIS_SELECTED))
        RenewItemPreview();
    *result = 0;
}

void DLibEditDialog::TwainExclusive(BOOL on)
{
    // Recorded before the window test, so the state is kept even when there are no buttons to
    // change.
    m_bTwainExclusive = on;
    if (!m_hWnd)
        return;
    GetDlgItem(IDCANCEL)->EnableWindow(!on);
    GetDlgItem(IDC_LIBEDIT_ACQUIRE)->EnableWindow(!on);
}
