// The control host: the allow-list of control classes, automation arguments and results, and
// the CWnd calls that make controls and call them by dispatch id.
#include <classlib/ControlHost.h>

#include "ControlSite.h"

#include <pravane/ole/AnsiText.h>
#include <pravane/ole/ClassRegistry.h>

#include <algorithm>
#include <cstdarg>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace {

// Only registered control classes are ever made.
ole::ClassRegistry<AfxControlFactory>& ControlClasses()
{
    static ole::ClassRegistry<AfxControlFactory> classes;
    return classes;
}

// Reads one variadic argument of the kind its VTS_ code names into a VARIANT.
bool ReadArgument(BYTE code, va_list& ap, VARIANT& v, std::vector<BSTR>& owned)
{
    VariantInit(&v);
    switch (code) {
    case VT_I2:
        v.vt = VT_I2, v.iVal = static_cast<SHORT>(va_arg(ap, int));
        return true;
    case VT_I4:
        v.vt = VT_I4, v.lVal = static_cast<LONG>(va_arg(ap, int));
        return true;
    case VT_UI1:
        v.vt = VT_UI1, v.bVal = static_cast<BYTE>(va_arg(ap, int));
        return true;
    case VT_BOOL:
        v.vt = VT_BOOL, v.boolVal = va_arg(ap, int) ? VARIANT_TRUE : VARIANT_FALSE;
        return true;
    case VT_R8:
        v.vt = VT_R8, v.dblVal = va_arg(ap, double);
        return true;
    case VT_BSTR:
        v.vt = VT_BSTR;
        if (LPCSTR text = va_arg(ap, LPCSTR)) {
            v.bstrVal = ole::BstrFromAnsi(text);
            if (!v.bstrVal)
                AfxThrowMemoryException();
            owned.push_back(v.bstrVal);
        }
        return true;
    case VT_VARIANT:
        VariantCopy(&v, va_arg(ap, const VARIANT*));
        return true;
    case VT_VARIANT | 0x40:
        v.vt = VT_VARIANT | VT_BYREF, v.pvarVal = va_arg(ap, VARIANT*);
        return true;
    default:
        return false;
    }
}

void StoreResult(VARTYPE vtRet, void* pvRet, const VARIANT& result)
{
    if (!pvRet || vtRet == VT_EMPTY)
        return;
    switch (vtRet) {
    case VT_I4:
        if (result.vt == VT_I4 || result.vt == VT_I2 || result.vt == VT_BOOL)
            *static_cast<LONG*>(pvRet) = result.vt == VT_I4 ? result.lVal
                : result.vt == VT_I2                        ? result.iVal
                                                            : result.boolVal;
        else
            AfxThrowOleException(DISP_E_TYPEMISMATCH);
        return;
    case VT_I2:
        if (result.vt != VT_I2 && result.vt != VT_I4)
            AfxThrowOleException(DISP_E_TYPEMISMATCH);
        *static_cast<SHORT*>(pvRet) = result.vt == VT_I2 ? result.iVal : static_cast<SHORT>(result.lVal);
        return;
    case VT_BOOL:
        if (result.vt != VT_BOOL)
            AfxThrowOleException(DISP_E_TYPEMISMATCH);
        *static_cast<BOOL*>(pvRet) = result.boolVal != VARIANT_FALSE;
        return;
    case VT_R8:
        if (result.vt != VT_R8)
            AfxThrowOleException(DISP_E_TYPEMISMATCH);
        *static_cast<double*>(pvRet) = result.dblVal;
        return;
    case VT_BSTR:
        if (result.vt != VT_BSTR)
            AfxThrowOleException(DISP_E_TYPEMISMATCH);
        *static_cast<CString*>(pvRet) = ole::AnsiFromBstr(result.bstrVal).c_str();
        return;
    case VT_VARIANT:
        VariantCopy(static_cast<VARIANT*>(pvRet), &result);
        return;
    default:
        AfxThrowOleException(DISP_E_TYPEMISMATCH);
    }
}

// Calls the control; turns its failures into the class library's exceptions.
void Invoke(
    COleControlSite* site, DISPID dispid, WORD wFlags, VARTYPE vtRet, void* pvRet, std::vector<VARIANT>& args)
{
    if (!site)
        AfxThrowOleException(E_FAIL);
    VARIANT result;
    VariantInit(&result);
    EXCEPINFO excep {};
    const HRESULT hr = site->Control().Invoke(
        dispid, wFlags, args.data(), static_cast<UINT>(args.size()), &result, &excep);
    if (hr == DISP_E_EXCEPTION) {
        auto* e = new COleDispatchException(
            ole::AnsiFromBstr(excep.bstrDescription).c_str(), excep.dwHelpContext, excep.wCode);
        e->m_strSource = ole::AnsiFromBstr(excep.bstrSource).c_str();
        e->m_strHelpFile = ole::AnsiFromBstr(excep.bstrHelpFile).c_str();
        e->m_scError = excep.scode;
        SysFreeString(excep.bstrSource);
        SysFreeString(excep.bstrDescription);
        SysFreeString(excep.bstrHelpFile);
        VariantClear(&result);
        throw e;
    }
    if (FAILED(hr)) {
        VariantClear(&result);
        AfxThrowOleException(hr);
    }
    try {
        StoreResult(vtRet, pvRet, result);
    } catch (...) {
        VariantClear(&result);
        throw;
    }
    VariantClear(&result);
}

struct OwnedStrings {
    std::vector<BSTR> strings;
    ~OwnedStrings()
    {
        for (BSTR s : strings)
            SysFreeString(s);
    }
};

} // namespace

IMPLEMENT_DYNAMIC(COleException, CException)
IMPLEMENT_DYNAMIC(COleDispatchException, CException)

BOOL COleDispatchException::GetErrorMessage(LPTSTR lpszError, UINT nMaxError, UINT* pnHelpContext) const
{
    if (!lpszError || nMaxError == 0)
        return FALSE;
    const size_t length = std::min<size_t>(static_cast<size_t>(m_strDescription.GetLength()), nMaxError - 1);
    std::memcpy(lpszError, static_cast<LPCTSTR>(m_strDescription), length);
    lpszError[length] = '\0';
    if (pnHelpContext)
        *pnHelpContext = m_dwHelpContext;
    return TRUE;
}

void AFXAPI AfxThrowOleException(SCODE sc)
{
    throw new COleException(sc);
}

void AFXAPI AfxThrowOleDispatchException(WORD wCode, LPCTSTR lpszDescription, UINT nHelpID)
{
    throw new COleDispatchException(lpszDescription, nHelpID, wCode);
}

BOOL AFXAPI AfxRegisterControlClass(LPCTSTR lpszClsid, AfxControlFactory pfnFactory)
{
    CLSID clsid;
    if (!lpszClsid || !pfnFactory || !ole::ClsidFromAnsi(lpszClsid, clsid))
        return FALSE;
    ControlClasses().Register(clsid, pfnFactory);
    return TRUE;
}

void AFXAPI AfxUnregisterControlClass(LPCTSTR lpszClsid)
{
    CLSID clsid;
    if (lpszClsid && ole::ClsidFromAnsi(lpszClsid, clsid))
        ControlClasses().Unregister(clsid);
}

BOOL CWnd::CreateControl(
    LPCTSTR lpszClass, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    if (m_hWnd || !pParentWnd)
        return FALSE;
    CLSID clsid;
    if (!lpszClass || !ole::ClsidFromAnsi(lpszClass, clsid))
        return FALSE;
    const std::optional<AfxControlFactory> factory = ControlClasses().Find(clsid);
    if (!factory)
        return FALSE;
    std::unique_ptr<IHostedControl> control = (*factory)(pParentWnd->m_hWnd, rect, nID);
    if (!control || !::IsWindow(control->Window()))
        return FALSE;
    HWND hWndControl = control->Window();
    if (!SubclassWindow(hWndControl))
        return FALSE;
    m_pCtrlSite = new COleControlSite(std::move(control), pParentWnd->m_hWnd, nID);
    if (lpszWindowName)
        SetWindowText(lpszWindowName);
    ModifyStyle(0, dwStyle & (WS_VISIBLE | WS_DISABLED | WS_TABSTOP | WS_GROUP));
    return TRUE;
}

void CWnd::InvokeHelper(
    DISPID dwDispID, WORD wFlags, VARTYPE vtRet, void* pvRet, const BYTE* pbParamInfo, ...)
{
    std::vector<VARIANT> args;
    OwnedStrings owned;
    va_list ap;
    va_start(ap, pbParamInfo);
    for (const BYTE* code = pbParamInfo; code && *code; ++code) {
        VARIANT v;
        if (!ReadArgument(*code, ap, v, owned.strings)) {
            va_end(ap);
            AfxThrowOleException(DISP_E_TYPEMISMATCH);
        }
        args.push_back(v);
    }
    va_end(ap);
    Invoke(m_pCtrlSite, dwDispID, wFlags, vtRet, pvRet, args);
}

void CWnd::GetProperty(DISPID dwDispID, VARTYPE vtProp, void* pvProp) const
{
    std::vector<VARIANT> none;
    Invoke(m_pCtrlSite, dwDispID, DISPATCH_PROPERTYGET, vtProp, pvProp, none);
}
