// The control host: automation arguments and results, and the CWnd calls that make controls by
// class id and call them by dispatch id.
#include <classlib/ControlHost.h>

#include "ControlSite.h"

#include <win32/CodePages.h>

#include <pravane/ole/AnsiText.h>

#include <algorithm>
#include <cstdarg>
#include <cstring>
#include <string>
#include <vector>

namespace {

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
    case VT_VARIANT: {
        const VARIANT* value = va_arg(ap, const VARIANT*);
        if (!value)
            return false;
        if (FAILED(VariantCopy(&v, value)))
            AfxThrowMemoryException();
        if (v.vt == VT_BSTR && v.bstrVal)
            owned.push_back(v.bstrVal); // the copy's string, freed with the others
        return true;
    }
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

// Calls the control with the arguments in declaration order; turns its failures into the class
// library's exceptions.
void Invoke(
    COleControlSite* site, DISPID dispid, WORD wFlags, VARTYPE vtRet, void* pvRet, std::vector<VARIANT>& args)
{
    if (!site)
        AfxThrowOleException(E_FAIL);
    VARIANT result;
    VariantInit(&result);
    EXCEPINFO excep {};
    // Dispatch calls take their arguments last first; a property's new value is named.
    std::reverse(args.begin(), args.end());
    DISPID putValue = DISPID_PROPERTYPUT;
    const bool put = (wFlags & DISPATCH_PROPERTYPUT) != 0;
    DISPPARAMS params { args.data(), put ? &putValue : nullptr, static_cast<UINT>(args.size()),
        put ? 1u : 0u };
    UINT argErr = 0;
    // A handler of an event the call raises may destroy the control's window and its site.
    const ole::ComPtr<IDispatch> control = site->Dispatch();
    const HRESULT hr = control->Invoke(
        dispid, IID_NULL, LOCALE_USER_DEFAULT, wFlags, &params, put ? nullptr : &result, &excep, &argErr);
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

BOOL CWnd::CreateControl(
    LPCTSTR lpszClass, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    if (m_hWnd || !pParentWnd)
        return FALSE;
    CLSID clsid;
    if (!lpszClass || !ole::ClsidFromAnsi(lpszClass, clsid))
        return FALSE;
    // Only a class in the class registry is made; it must be a control.
    ole::ComPtr<IDispatch> dispatch;
    if (FAILED(CoCreateInstance(
            clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch, reinterpret_cast<void**>(&dispatch))))
        return FALSE;
    ole::ComPtr<ole::IControlWindow> control = dispatch.As<ole::IControlWindow>();
    HWND hWndControl = nullptr;
    if (!control || FAILED(control->CreateControlWindow(pParentWnd->m_hWnd, rect, nID, &hWndControl))
        || !::IsWindow(hWndControl))
        return FALSE;
    if (!SubclassWindow(hWndControl)) {
        ::DestroyWindow(hWndControl);
        return FALSE;
    }
    m_pCtrlSite = new COleControlSite(std::move(dispatch), std::move(control), pParentWnd->m_hWnd, nID);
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
