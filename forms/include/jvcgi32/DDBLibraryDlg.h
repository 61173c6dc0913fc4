// The Database Library dialog: lists the descriptors of the library folder, adds one from a
// database of the document, deletes them, edits their description, imports an Access file and
// hands the chosen names to the Database Wizard (Get).
#pragma once

#include <jvcgi32/Export.h>

#include <classlib/Array.h>
#include <classlib/CommonControls.h>
#include <classlib/Dialog.h>
#include <zqhelp/HelpButton.h>

class DBObject;
class DDBList;

class JVCGI32_API DDBLibraryDlg : public CDialog {
public:
    explicit DDBLibraryDlg(CWnd* pParent = nullptr);
    ~DDBLibraryDlg() override;
    INT_PTR DoModal() override;

    DDBList* m_pDBList = nullptr; // the wizard's databases, set before DoModal
    DBObject* m_pLastDB = nullptr; // the database last chosen in Add Dbase to Library
    CStringArray m_arrNames; // after Get: the chosen descriptors' names
    CString m_strFolder; // the descriptor folder; empty takes GetDescriptorFolder()

    // Imports the Access file at `path` into the library and lists it; false (with the reason
    // shown) when nothing was imported.
    bool ImportFile(const CString& path);

protected:
    // The small dialogs this one opens, apart so that the wizard's dialogs can take their place.
    // Add Dbase to Library over m_pDBList: IDOK with the chosen node (null for none) or IDCANCEL.
    virtual INT_PTR RunAddDatabase(DBObject*& chosen);
    // Edit Description on `text`: IDOK with the new text, or IDCANCEL.
    virtual INT_PTR RunEditDescription(CString& text);
    // The Open dialog for an Access file; false on Cancel.
    virtual bool ChooseAccessFile(CString& path);

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnAdd();
    void OnDelete();
    void OnGet();
    void OnDescription();
    void OnImport();
    void OnItemChanged(NMHDR* pNMHDR, LRESULT* pResult);
    void OnDestroy();

    DECLARE_MESSAGE_MAP()

private:
    CString Folder() const;
    CString PathOf(const CString& name) const;
    void AppendItem(const CString& name, const CString& description);
    void UpdateButtons();
    void Say(UINT id, UINT type = MB_OK | MB_ICONEXCLAMATION);

    DHelpButton m_btnHelp;

protected:
    CListCtrl m_List;
};
