// Automation for hosted controls in the class library: the parameter codes of InvokeHelper and
// event handlers, and the class library's OLE and dispatch exceptions.
#pragma once

#include <classlib/CmdTarget.h>
#include <classlib/Exceptions.h>

#include <win32/Ole.h>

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
