// DWebBrowser: the window of the hosted web-browser control, one dispatch call per method or
// property of the control.
#pragma once

#include <zqhelp/Export.h>

#include <classlib/ControlHost.h>
#include <classlib/Wnd.h>

class CFile;
// The control's object-valued properties come back as dispatch interfaces, which the class
// library passes on without looking inside.
struct IDispatch;
typedef IDispatch* LPDISPATCH;

class ZQHELP_API DWebBrowser : public CWnd {
    DECLARE_DYNCREATE(DWebBrowser)
public:
    DWebBrowser() = default;
    ~DWebBrowser() override;

    // The control's class identifier: {EAB22AC3-30C1-11CF-A7EB-0000C05BAE0B}.
    static LPCTSTR GetClsid();

    // Both make the control's window through the control host by the class id; FALSE when the
    // control is not available. lpParam (the creation context) is not used.
    BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
        CWnd* pParentWnd, UINT nID, LPVOID lpParam = nullptr) override;
    BOOL Create(LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID,
        CFile* pPersist = nullptr, BOOL bStorage = FALSE, BSTR bstrLicKey = nullptr);

    // Methods. Each raises the class library's dispatch exceptions, except Navigate, which
    // shows the control's error in a message box instead.
    ULONG AddRef();
    ULONG Release();
    void GoBack();
    void GoForward();
    void GoHome();
    void GoSearch();
    void Navigate(LPCTSTR URL, VARIANT* Flags, VARIANT* TargetFrameName, VARIANT* PostData, VARIANT* Headers);
    void Refresh();
    void Refresh2(VARIANT* Level);
    void Stop();

    // Properties.
    LPDISPATCH GetApplication();
    LPDISPATCH GetParent();
    LPDISPATCH GetContainer();
    LPDISPATCH GetDocument();
    BOOL GetTopLevelContainer();
    CString GetType();
    LONG GetLeft();
    void SetLeft(LONG nNewValue);
    LONG GetTop();
    void SetTop(LONG nNewValue);
    LONG GetWidth();
    void SetWidth(LONG nNewValue);
    LONG GetHeight();
    void SetHeight(LONG nNewValue);
    CString GetLocationName();
    CString GetLocationURL();
    BOOL GetBusy();
};
