// DR_CGIRmtD: the Remote CGI Properties dialog. The host fills the members before DoModal and
// reads them afterwards: the script's URL, the form method and the encoding type.
#pragma once

#include <jvcgi32/Export.h>

#include <classlib/Controls.h>
#include <classlib/Dialog.h>
#include <zqhelp/HelpButton.h>

class JVCGI32_API DR_CGIRmtD : public CDialog {
public:
    explicit DR_CGIRmtD(CWnd* pParent = nullptr);
    ~DR_CGIRmtD() override;
    INT_PTR DoModal() override;

    DHelpButton m_btnHelp;
    CButton m_btnPost;
    CEdit m_edtEncode;
    CString m_strURL;
    CString m_strEncode;
    int m_nMethod = 0; // 0 POST, 1 GET
    CString m_strMethod; // "POST" or "GET": what the host reads
    CString m_strSavedEncode; // typed for POST, kept while GET is chosen
    CString m_strDefaultEncode;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnRRmtcgiMetodGet();
    void OnRRmtcgiMetodPost();
    void OnOK() override;
    void OnCancel() override;
    void OnDestroy();

    DECLARE_MESSAGE_MAP()
};
