// DWebBrowser: each method and property of the browser control is one dispatch call.
#include <zqhelp/WebBrowser.h>

#include <classlib/WinApp.h>

namespace {

constexpr LPCTSTR kWebBrowserClsid = "{EAB22AC3-30C1-11CF-A7EB-0000C05BAE0B}";
// The dispatch-interface value type of automation, which the class library has no name for.
constexpr VARTYPE kVtDispatch = 9;

enum : DISPID {
    DispIdAddRef = 0x60000001,
    DispIdRelease = 0x60000002,
    DispIdGoBack = 100,
    DispIdGoForward = 101,
    DispIdGoHome = 102,
    DispIdGoSearch = 103,
    DispIdNavigate = 104,
    DispIdRefresh2 = 105,
    DispIdStop = 106,
    DispIdApplication = 200,
    DispIdParent = 201,
    DispIdContainer = 202,
    DispIdDocument = 203,
    DispIdTopLevelContainer = 204,
    DispIdType = 205,
    DispIdLeft = 206,
    DispIdTop = 207,
    DispIdWidth = 208,
    DispIdHeight = 209,
    DispIdLocationName = 210,
    DispIdLocationURL = 211,
    DispIdBusy = 212,
    DispIdRefresh = -550,
};

} // namespace

IMPLEMENT_DYNCREATE(DWebBrowser, CWnd)

DWebBrowser::~DWebBrowser() = default;

LPCTSTR DWebBrowser::GetClsid()
{
    return kWebBrowserClsid;
}

BOOL DWebBrowser::Create(
    LPCTSTR, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID, LPVOID)
{
    return CreateControl(GetClsid(), lpszWindowName, dwStyle, rect, pParentWnd, nID);
}

BOOL DWebBrowser::Create(
    LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID, CFile*, BOOL, BSTR)
{
    // The stand-in control keeps no persistent state and needs no licence key.
    return CreateControl(GetClsid(), lpszWindowName, dwStyle, rect, pParentWnd, nID);
}

ULONG DWebBrowser::AddRef()
{
    LONG result = 0;
    InvokeHelper(DispIdAddRef, DISPATCH_METHOD, VT_I4, &result, nullptr);
    return static_cast<ULONG>(result);
}

ULONG DWebBrowser::Release()
{
    LONG result = 0;
    InvokeHelper(DispIdRelease, DISPATCH_METHOD, VT_I4, &result, nullptr);
    return static_cast<ULONG>(result);
}

void DWebBrowser::GoBack()
{
    InvokeHelper(DispIdGoBack, DISPATCH_METHOD, VT_EMPTY, nullptr, nullptr);
}

void DWebBrowser::GoForward()
{
    InvokeHelper(DispIdGoForward, DISPATCH_METHOD, VT_EMPTY, nullptr, nullptr);
}

void DWebBrowser::GoHome()
{
    InvokeHelper(DispIdGoHome, DISPATCH_METHOD, VT_EMPTY, nullptr, nullptr);
}

void DWebBrowser::GoSearch()
{
    InvokeHelper(DispIdGoSearch, DISPATCH_METHOD, VT_EMPTY, nullptr, nullptr);
}

void DWebBrowser::Navigate(
    LPCTSTR URL, VARIANT* Flags, VARIANT* TargetFrameName, VARIANT* PostData, VARIANT* Headers)
{
    static const BYTE params[] = VTS_BSTR VTS_PVARIANT VTS_PVARIANT VTS_PVARIANT VTS_PVARIANT;
    try {
        InvokeHelper(DispIdNavigate, DISPATCH_METHOD, VT_EMPTY, nullptr, params, URL, Flags, TargetFrameName,
            PostData, Headers);
    } catch (COleDispatchException* e) {
        AfxMessageBox(e->m_strDescription, MB_ICONEXCLAMATION);
        e->Delete();
    }
}

void DWebBrowser::Refresh()
{
    InvokeHelper(DispIdRefresh, DISPATCH_METHOD, VT_EMPTY, nullptr, nullptr);
}

void DWebBrowser::Refresh2(VARIANT* Level)
{
    static const BYTE params[] = VTS_PVARIANT;
    InvokeHelper(DispIdRefresh2, DISPATCH_METHOD, VT_EMPTY, nullptr, params, Level);
}

void DWebBrowser::Stop()
{
    InvokeHelper(DispIdStop, DISPATCH_METHOD, VT_EMPTY, nullptr, nullptr);
}

LPDISPATCH DWebBrowser::GetApplication()
{
    LPDISPATCH result = nullptr;
    InvokeHelper(DispIdApplication, DISPATCH_PROPERTYGET, kVtDispatch, &result, nullptr);
    return result;
}

LPDISPATCH DWebBrowser::GetParent()
{
    LPDISPATCH result = nullptr;
    InvokeHelper(DispIdParent, DISPATCH_PROPERTYGET, kVtDispatch, &result, nullptr);
    return result;
}

LPDISPATCH DWebBrowser::GetContainer()
{
    LPDISPATCH result = nullptr;
    InvokeHelper(DispIdContainer, DISPATCH_PROPERTYGET, kVtDispatch, &result, nullptr);
    return result;
}

LPDISPATCH DWebBrowser::GetDocument()
{
    LPDISPATCH result = nullptr;
    InvokeHelper(DispIdDocument, DISPATCH_PROPERTYGET, kVtDispatch, &result, nullptr);
    return result;
}

BOOL DWebBrowser::GetTopLevelContainer()
{
    BOOL result = FALSE;
    InvokeHelper(DispIdTopLevelContainer, DISPATCH_PROPERTYGET, VT_BOOL, &result, nullptr);
    return result;
}

CString DWebBrowser::GetType()
{
    CString result;
    InvokeHelper(DispIdType, DISPATCH_PROPERTYGET, VT_BSTR, &result, nullptr);
    return result;
}

LONG DWebBrowser::GetLeft()
{
    LONG result = 0;
    InvokeHelper(DispIdLeft, DISPATCH_PROPERTYGET, VT_I4, &result, nullptr);
    return result;
}

void DWebBrowser::SetLeft(LONG nNewValue)
{
    static const BYTE params[] = VTS_I4;
    InvokeHelper(DispIdLeft, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, params, nNewValue);
}

LONG DWebBrowser::GetTop()
{
    LONG result = 0;
    InvokeHelper(DispIdTop, DISPATCH_PROPERTYGET, VT_I4, &result, nullptr);
    return result;
}

void DWebBrowser::SetTop(LONG nNewValue)
{
    static const BYTE params[] = VTS_I4;
    InvokeHelper(DispIdTop, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, params, nNewValue);
}

LONG DWebBrowser::GetWidth()
{
    LONG result = 0;
    InvokeHelper(DispIdWidth, DISPATCH_PROPERTYGET, VT_I4, &result, nullptr);
    return result;
}

void DWebBrowser::SetWidth(LONG nNewValue)
{
    static const BYTE params[] = VTS_I4;
    InvokeHelper(DispIdWidth, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, params, nNewValue);
}

LONG DWebBrowser::GetHeight()
{
    LONG result = 0;
    InvokeHelper(DispIdHeight, DISPATCH_PROPERTYGET, VT_I4, &result, nullptr);
    return result;
}

void DWebBrowser::SetHeight(LONG nNewValue)
{
    static const BYTE params[] = VTS_I4;
    InvokeHelper(DispIdHeight, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, params, nNewValue);
}

CString DWebBrowser::GetLocationName()
{
    CString result;
    InvokeHelper(DispIdLocationName, DISPATCH_PROPERTYGET, VT_BSTR, &result, nullptr);
    return result;
}

CString DWebBrowser::GetLocationURL()
{
    CString result;
    InvokeHelper(DispIdLocationURL, DISPATCH_PROPERTYGET, VT_BSTR, &result, nullptr);
    return result;
}

BOOL DWebBrowser::GetBusy()
{
    BOOL result = FALSE;
    InvokeHelper(DispIdBusy, DISPATCH_PROPERTYGET, VT_BOOL, &result, nullptr);
    return result;
}
