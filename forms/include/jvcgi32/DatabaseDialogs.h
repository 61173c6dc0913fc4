// The small database dialogs (database and field properties, a descriptor's description, the
// database to add to the library), the data-source dialog of a new query, and three small
// query dialogs that no command opens.
#pragma once

#include <jvcgi32/DDB.h>
#include <jvcgi32/Export.h>

#include <classlib/Controls.h>
#include <classlib/Dialog.h>
#include <zqhelp/HelpButton.h>

class DQuery;

// The base of the database dialogs: whoever runs one, its template, pictures and strings come
// from this library.
class JVCGI32_API DDBModuleDialog : public CDialog {
public:
    using CDialog::CDialog;
    INT_PTR DoModal() override;
};

// "Database property": location, user, password and DSN type (a position in the unsorted list,
// -1 for none).
class JVCGI32_API DDBPropertyDlg : public DDBModuleDialog {
public:
    explicit DDBPropertyDlg(CWnd* pParent = nullptr);

    CString m_strLocation;
    CString m_strUser;
    CString m_strPassword;
    int m_nDSNType = -1;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnDestroy();

private:
    DHelpButton m_btnHelp;

    DECLARE_MESSAGE_MAP()
};

// "Field Properties": data type and date format as positions in their sorted lists (-1 for
// none) and the column caption. The date format shows only while the type list shows "Date".
class JVCGI32_API DFieldPropertyDlg : public DDBModuleDialog {
public:
    explicit DFieldPropertyDlg(CWnd* pParent = nullptr);

    int m_nDataType = -1;
    CString m_strCaption;
    int m_nDateFormat = -1;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnDestroy();
    void OnTypeChanged();

private:
    void ShowDateFormat();

    DHelpButton m_btnHelp;

    DECLARE_MESSAGE_MAP()
};

// "Edit Description": a descriptor's description, at most 80 characters.
class JVCGI32_API DEditDescriptionDlg : public DDBModuleDialog {
public:
    explicit DEditDescriptionDlg(CWnd* pParent = nullptr);

    CString m_strDescription;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnDestroy();

    DECLARE_MESSAGE_MAP()
};

// "Add Dbase to Library": one of the databases of a list; OK with databases listed and none
// chosen is refused.
class JVCGI32_API DAddDBToLibDlg : public DDBModuleDialog {
public:
    DAddDBToLibDlg(DDBList* pList, CWnd* pParent = nullptr);

    // The database chosen; null when the list had none.
    DBObject* m_pSelected = nullptr;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnDestroy();

private:
    DDBList* m_pList;
    CComboBox m_cbDatabases;

    DECLARE_MESSAGE_MAP()
};

// "Choose Data Source for New Query": a database of the list with at least one table and one
// field, and a command. The wizard button edits the list itself.
class JVCGI32_API DBaseDlg : public DDBModuleDialog {
public:
    explicit DBaseDlg(CWnd* pParent = nullptr);

    // In: the list offered and the presets.
    DDBList* m_pDBList = nullptr;
    // Out (and in, as presets): the data-source name and the command.
    CString m_strDataSource;
    CString m_strQueryType;
    // Out: the database chosen.
    DBObject* m_pSelectedDB = nullptr;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnDestroy();
    void OnToWizard();

private:
    void FillDatabases();
    void ShowPresets();
    void Refuse(UINT messageId);

    DHelpButton m_btnHelp;
    CComboBox m_cbDatabases;
    CComboBox m_cbQueryType;

    DECLARE_MESSAGE_MAP()
};

// "Edit Query  Dialog": a database of DDB::pDDBList and one of its queries.
class JVCGI32_API DEditQuery : public DDBModuleDialog {
public:
    explicit DEditQuery(CWnd* pParent = nullptr);

    DQuery* m_pQuery = nullptr;
    CString m_strDatabase;
    CString m_strQuery;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnDestroy();
    void OnDatabaseChanged();

private:
    CComboBox m_cbDatabases;
    CComboBox m_cbQueries;

    DECLARE_MESSAGE_MAP()
};

// "Sort Dialog": ascending (0) or descending (1), opened at a screen position.
class JVCGI32_API DSortOrder : public DDBModuleDialog {
public:
    explicit DSortOrder(CWnd* pParent = nullptr);

    int m_nSortOrder = -1;
    int m_x = 0;
    int m_y = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnDestroy();

    DECLARE_MESSAGE_MAP()
};

// "Rename Query": a new name of at most 50 characters.
class JVCGI32_API DRenameQueryDlg : public DDBModuleDialog {
public:
    explicit DRenameQueryDlg(CWnd* pParent = nullptr);

    CString m_strName;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};
