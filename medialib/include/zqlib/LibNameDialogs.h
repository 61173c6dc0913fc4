// The library editor's two name dialogs: a library's name (at most 30 characters) and the item
// name of a scanned image. Both are modal; the editor reads m_strName after OK.
#pragma once

#include <zqlib/Export.h>

#include <classlib/Dialog.h>
#include <classlib/String.h>

class ZQLIB_API DLibNameDlg : public CDialog {
public:
    explicit DLibNameDlg(CWnd* parent = nullptr);

    // Runs the dialog with this library's template, whatever resource module is current.
    INT_PTR DoModal() override;

    CString m_strName;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};

class ZQLIB_API DLibItemNameDlg : public CDialog {
public:
    explicit DLibItemNameDlg(CWnd* parent = nullptr);

    INT_PTR DoModal() override;

    CString m_strName;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};
