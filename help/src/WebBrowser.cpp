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

// A method without arguments, with the result of type `type` (VT_EMPTY for none).
template <class T = int>
T CallMethod(CWnd& control, DISPID id, VARTYPE type = VT_EMPTY)
{
    T result {};
    control.InvokeHelper(id, DISPATCH_METHOD, type, type == VT_EMPTY ? nullptr : &result, nullptr);
    return result;
}

template <class T>
T PropertyOf(const CWnd& control, DISPID id, VARTYPE type)
{
    T result {};
    control.GetProperty(id, type, &result);
    return result;
}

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
    return static_cast<ULONG>(CallMethod<LONG>(*this, DispIdAddRef, VT_I4));
}

ULONG DWebBrowser::Release()
{
    return static_cast<ULONG>(CallMethod<LONG>(*this, DispIdRelease, VT_I4));
}

void DWebBrowser::GoBack()
{
    CallMethod(*this, DispIdGoBack);
}

void DWebBrowser::GoForward()
{
    CallMethod(*this, DispIdGoForward);
}

void DWebBrowser::GoHome()
{
    CallMethod(*this, DispIdGoHome);
}

void DWebBrowser::GoSearch()
{
    CallMethod(*this, DispIdGoSearch);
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
    CallMethod(*this, DispIdRefresh);
}

void DWebBrowser::Refresh2(VARIANT* Level)
{
    static const BYTE params[] = VTS_PVARIANT;
    InvokeHelper(DispIdRefresh2, DISPATCH_METHOD, VT_EMPTY, nullptr, params, Level);
}

void DWebBrowser::Stop()
{
    CallMethod(*this, DispIdStop);
}

LPDISPATCH DWebBrowser::GetApplication()
{
    return PropertyOf<LPDISPATCH>(*this, DispIdApplication, kVtDispatch);
}

LPDISPATCH DWebBrowser::GetParent()
{
    return PropertyOf<LPDISPATCH>(*this, DispIdParent, kVtDispatch);
}

LPDISPATCH DWebBrowser::GetContainer()
{
    return PropertyOf<LPDISPATCH>(*this, DispIdContainer, kVtDispatch);
}

LPDISPATCH DWebBrowser::GetDocument()
{
    return PropertyOf<LPDISPATCH>(*this, DispIdDocument, kVtDispatch);
}

BOOL DWebBrowser::GetTopLevelContainer()
{
    return PropertyOf<BOOL>(*this, DispIdTopLevelContainer, VT_BOOL);
}

CString DWebBrowser::GetType()
{
    return PropertyOf<CString>(*this, DispIdType, VT_BSTR);
}

LONG DWebBrowser::GetLeft()
{
    return PropertyOf<LONG>(*this, DispIdLeft, VT_I4);
}

void DWebBrowser::SetLeft(LONG nNewValue)
{
    SetProperty(DispIdLeft, VT_I4, nNewValue);
}

LONG DWebBrowser::GetTop()
{
    return PropertyOf<LONG>(*this, DispIdTop, VT_I4);
}

void DWebBrowser::SetTop(LONG nNewValue)
{
    SetProperty(DispIdTop, VT_I4, nNewValue);
}

LONG DWebBrowser::GetWidth()
{
    return PropertyOf<LONG>(*this, DispIdWidth, VT_I4);
}

void DWebBrowser::SetWidth(LONG nNewValue)
{
    SetProperty(DispIdWidth, VT_I4, nNewValue);
}

LONG DWebBrowser::GetHeight()
{
    return PropertyOf<LONG>(*this, DispIdHeight, VT_I4);
}

void DWebBrowser::SetHeight(LONG nNewValue)
{
    SetProperty(DispIdHeight, VT_I4, nNewValue);
}

CString DWebBrowser::GetLocationName()
{
    return PropertyOf<CString>(*this, DispIdLocationName, VT_BSTR);
}

CString DWebBrowser::GetLocationURL()
{
    return PropertyOf<CString>(*this, DispIdLocationURL, VT_BSTR);
}

BOOL DWebBrowser::GetBusy()
{
    return PropertyOf<BOOL>(*this, DispIdBusy, VT_BOOL);
}
