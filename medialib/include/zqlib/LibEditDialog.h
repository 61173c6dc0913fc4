// DLibEditDialog: the library manager the host opens modally. It is the Explorer-style open
// dialog with a child template of its own: files are browsed in the standard part and added to
// the chosen library as items; libraries are created, deleted and renamed; images are scanned
// in through the CTwain part (they arrive in DibReceived). The items of the chosen library are
// shown and handled by the item list (DLibItemList).
#pragma once

#include <zqlib/Export.h>
#include <zqlib/LibItems.h>

#include <classlib/Controls.h>
#include <classlib/FileDialog.h>
#include <classlib/Geometry.h>
#include <classlib/List.h>
#include <classlib/String.h>
#include <jvimage32/Twain.h>

#include <functional>
#include <memory>
#include <vector>

class CBitmap;
class CImageList;
class DHelpButton;
class DLibItemList;

class ZQLIB_API DLibEditDialog : public CFileDialog, public CTwain {
    DECLARE_DYNAMIC(DLibEditDialog)
public:
    explicit DLibEditDialog(CWnd* parent = nullptr);
    ~DLibEditDialog() override;
    DLibEditDialog(const DLibEditDialog&) = delete;
    DLibEditDialog& operator=(const DLibEditDialog&) = delete;

    // Runs the dialog; always 0.
    INT_PTR DoModal() override;

    // Library base + type folder + "\" + the selected library, no trailing backslash; empty
    // when no type or no library is selected.
    CString GetCurrentLibPath();
    // The type shown (an index into the type table), -1 before the first choice.
    int GetCurrentType() const { return m_nCurType; }
    // The row of the type shown; null before the first choice.
    DLibType* GetCurrentLibType() const;

    // The standard part's selection: one path, or the folder followed by the quoted names.
    CString GetPathName() const;
    // The files GetPathName names, split; a name cut short (no closing quote) is dropped.
    std::vector<CString> GetSelectedFiles() const;

    // Disables "Close" and "Acquire..." while an acquisition runs.
    void TwainExclusive(BOOL on);
    // Takes over a scanned image (a packed DIB in a global block) and asks for its item name.
    void DibReceived(void* dib, TW_IMAGEINFO* info) override;

    DLibItemList& GetItemList() { return *m_listItems; }

protected:
    BOOL OnInitDialog() override;
    void OnInitDone() override;
    void OnFileNameChange() override;
    BOOL OnFileNameOK() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnDestroy();

    void OnLibTypeChange();
    void OnLibraryChange();
    void OnFilterChange();
    void OnShowPreview();
    void OnShowItemPreview();
    void OnItemChanged(NMHDR* header, LRESULT* result);
    void OnNewLibrary();
    void OnDeleteLibrary();
    void OnRenameLibrary();
    void OnAcquire();

    CComboBox m_comboType;
    CComboBox m_comboLib;
    CComboBox m_comboFilter;
    std::unique_ptr<DHelpButton> m_btnHelp;
    std::unique_ptr<DLibItemList> m_listItems;
    CStatic m_stPreview;
    CStatic m_stItemPreview;
    CButton m_chkPreview;
    CButton m_chkItemPreview;
    std::unique_ptr<CBitmap> m_bmpPreview;
    std::unique_ptr<CBitmap> m_bmpItemPreview;
    std::unique_ptr<CBitmap> m_bmpBlank;
    CRect m_rcPreview;
    std::vector<char> m_pszFile; // the dialog's file buffer, sized for many selected names
    CStringList m_aFilterNames[10];
    int m_nCurType = -1;
    static int m_bTwainExclusive;

private:
    // The library control's text of the selection; empty without one.
    CString SelectedLibrary();
    // Picks the library the user names, or makes one when none is selected; the new path.
    CString EnsureLibrary();
    // A bitmap of the preview size filled with the button face, which `draw` paints into.
    std::unique_ptr<CBitmap> MakePreview(const std::function<void(CDC&)>& draw);
    void ShowFilePreview(CBitmap* bitmap);
    void ShowItemPreview(CBitmap* bitmap);
    void RenewFilePreview();
    void RenewItemPreview();
    void FillLibraries(const CString& select);
    // Asks for a scanned image's name until one is stored or the user gives up.
    void StoreScannedImage(DLibItem& item);

    std::vector<char> m_filter; // every type's filter entries, in the dialog's zero-parted form
    CString m_strTitle;
    std::unique_ptr<CImageList> m_imageList;

    DECLARE_MESSAGE_MAP()
};

// 1 when `name` may be used as one file or folder name (not empty, not "." or "..", none of
// \ / : * ? " < > |); otherwise "Invalid Library Name" is shown over `parent` and 0.
ZQLIB_API int IsValidFileName(CString name, CWnd* parent);
