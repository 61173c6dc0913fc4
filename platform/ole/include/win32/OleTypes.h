// The base types of COM and automation: class and interface ids, wide OLE strings, BSTRs,
// VARIANT values, dispatch ids and flags, and the record a failed dispatch call fills.
#pragma once

#include <win32/WinError.h>
#include <win32/WinTypes.h>

// OLE strings are UTF-16, as on the platform; BSTRs carry their length in bytes in the four
// bytes before the text and end in a 16-bit NUL.
typedef WCHAR OLECHAR;
typedef OLECHAR* LPOLESTR;
typedef const OLECHAR* LPCOLESTR;
typedef OLECHAR* BSTR;

struct GUID {
    DWORD Data1;
    WORD Data2;
    WORD Data3;
    BYTE Data4[8];
};
static_assert(sizeof(GUID) == 16);
typedef GUID CLSID;
typedef GUID IID;
typedef CLSID* LPCLSID;
typedef const GUID& REFGUID;
typedef const CLSID& REFCLSID;
typedef const IID& REFIID;

inline bool operator==(REFGUID a, REFGUID b)
{
    return a.Data1 == b.Data1 && a.Data2 == b.Data2 && a.Data3 == b.Data3
        && __builtin_memcmp(a.Data4, b.Data4, sizeof a.Data4) == 0;
}
inline BOOL IsEqualGUID(REFGUID a, REFGUID b)
{
    return a == b;
}
#define IsEqualCLSID(a, b) IsEqualGUID(a, b)
#define IsEqualIID(a, b) IsEqualGUID(a, b)

typedef DWORD LCID;
typedef LONG DISPID;
typedef unsigned short VARTYPE;
typedef short VARIANT_BOOL;
typedef LONG SCODE;

#define VARIANT_TRUE ((VARIANT_BOOL)-1)
#define VARIANT_FALSE ((VARIANT_BOOL)0)

#define DISPATCH_METHOD 0x1
#define DISPATCH_PROPERTYGET 0x2
#define DISPATCH_PROPERTYPUT 0x4

// Result codes only COM objects and dispatch calls give (the common ones are in WinError.h).
#define E_UNEXPECTED ((HRESULT)0x8000FFFFL)
#define DISP_E_UNKNOWNINTERFACE ((HRESULT)0x80020001L)
#define DISP_E_UNKNOWNNAME ((HRESULT)0x80020006L)
#define DISP_E_NONAMEDARGS ((HRESULT)0x80020007L)
#define DISP_E_BADINDEX ((HRESULT)0x8002000BL)

// The name of a property put's new value among a call's named arguments.
#define DISPID_PROPERTYPUT (-3)
#define DISPID_UNKNOWN (-1)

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

// Exported so that the event procedures (AfxEventInvoke) one library calls in another share one
// type identity across the libraries.
struct PLATFORM_API VARIANT {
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

// The arguments of IDispatch::Invoke, in reverse order as the platform passes them.
struct DISPPARAMS {
    VARIANTARG* rgvarg;
    DISPID* rgdispidNamedArgs;
    UINT cArgs;
    UINT cNamedArgs;
};

// What an object tells about a failed call.
struct EXCEPINFO {
    WORD wCode;
    BSTR bstrSource;
    BSTR bstrDescription;
    BSTR bstrHelpFile;
    DWORD dwHelpContext;
    SCODE scode;
};
