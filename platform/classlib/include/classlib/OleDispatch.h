// Automation values for hosted controls: BSTR strings, VARIANT values, dispatch flags and
// errors, and the class library's dispatch exceptions.
#pragma once

#include <classlib/CmdTarget.h>
#include <classlib/Exceptions.h>

typedef LONG DISPID;
typedef unsigned short VARTYPE;
typedef short VARIANT_BOOL;
typedef LONG SCODE;
// ANSI text here, allocated with its length stored in front, as the wide original is.
typedef char* BSTR;

#define VARIANT_TRUE ((VARIANT_BOOL)-1)
#define VARIANT_FALSE ((VARIANT_BOOL)0)

#ifndef S_OK
#define S_OK ((HRESULT)0)
#define S_FALSE ((HRESULT)1)
#define E_NOTIMPL ((HRESULT)0x80004001L)
#define E_INVALIDARG ((HRESULT)0x80070057L)
#define E_FAIL ((HRESULT)0x80004005L)
#define SUCCEEDED(hr) (((HRESULT)(hr)) >= 0)
#define FAILED(hr) (((HRESULT)(hr)) < 0)
#endif
#define DISP_E_MEMBERNOTFOUND ((HRESULT)0x80020003L)
#define DISP_E_TYPEMISMATCH ((HRESULT)0x80020005L)
#define DISP_E_EXCEPTION ((HRESULT)0x80020009L)
#define DISP_E_BADPARAMCOUNT ((HRESULT)0x8002000EL)

#define DISPATCH_METHOD 0x1
#define DISPATCH_PROPERTYGET 0x2
#define DISPATCH_PROPERTYPUT 0x4

enum VARENUM : VARTYPE {
    VT_EMPTY = 0,
    VT_I2 = 2,
    VT_I4 = 3,
    VT_R8 = 5,
    VT_BSTR = 8,
    VT_BOOL = 11,
    VT_VARIANT = 12,
    VT_UI1 = 17,
    VT_BYREF = 0x4000,
};

struct VARIANT {
    VARTYPE vt;
    union {
        LONG lVal;
        SHORT iVal;
        BYTE bVal;
        VARIANT_BOOL boolVal;
        double dblVal;
        BSTR bstrVal;
        VARIANT_BOOL* pboolVal; // VT_BOOL | VT_BYREF
        VARIANT* pvarVal; // VT_VARIANT | VT_BYREF
    };
};
typedef VARIANT VARIANTARG;

// The parameter codes of InvokeHelper and event handlers: one byte per parameter.
#define VTS_I2 "\x02"
#define VTS_I4 "\x03"
#define VTS_R8 "\x05"
#define VTS_BSTR "\x08"
#define VTS_BOOL "\x0B"
#define VTS_VARIANT "\x0C"
#define VTS_UI1 "\x11"
#define VTS_PBOOL "\x4B"
#define VTS_PVARIANT "\x4C"
#define VTS_NONE ""

// What a control tells about a failed call.
struct EXCEPINFO {
    WORD wCode;
    BSTR bstrSource;
    BSTR bstrDescription;
    BSTR bstrHelpFile;
    DWORD dwHelpContext;
    SCODE scode;
};

PLATFORM_API BSTR WINAPI SysAllocString(LPCSTR psz);
PLATFORM_API BSTR WINAPI SysAllocStringLen(LPCSTR strIn, UINT ui);
PLATFORM_API void WINAPI SysFreeString(BSTR bstrString);
PLATFORM_API UINT WINAPI SysStringLen(BSTR pbstr);
PLATFORM_API void WINAPI VariantInit(VARIANT* pvarg);
// Frees what the value owns (a string) and leaves it empty.
PLATFORM_API HRESULT WINAPI VariantClear(VARIANT* pvarg);
PLATFORM_API HRESULT WINAPI VariantCopy(VARIANT* pvargDest, const VARIANT* pvargSrc);

class PLATFORM_API COleException : public CException {
    DECLARE_DYNAMIC(COleException)
public:
    explicit COleException(SCODE sc = E_FAIL)
        : m_sc(sc)
    {
    }
    SCODE m_sc;
};

// A control's own error from a dispatch call, with its code and description.
class PLATFORM_API COleDispatchException : public CException {
    DECLARE_DYNAMIC(COleDispatchException)
public:
    COleDispatchException(LPCTSTR lpszDescription, UINT nHelpID, WORD wCode)
        : m_wCode(wCode)
        , m_strDescription(lpszDescription)
        , m_dwHelpContext(nHelpID)
    {
    }
    BOOL GetErrorMessage(LPTSTR lpszError, UINT nMaxError, UINT* pnHelpContext = nullptr) const override;

    WORD m_wCode;
    CString m_strDescription;
    DWORD m_dwHelpContext;
    CString m_strHelpFile;
    CString m_strSource;
    SCODE m_scError = 0;
};

[[noreturn]] PLATFORM_API void AFXAPI AfxThrowOleException(SCODE sc);
[[noreturn]] PLATFORM_API void AFXAPI AfxThrowOleDispatchException(
    WORD wCode, LPCTSTR lpszDescription, UINT nHelpID = 0);
