// Dialog data exchange and validation: DDX_ functions move values between members and
// controls, DDV_ functions check them. A failed check tells the user, puts the focus back on
// the control and makes UpdateData answer FALSE.
#pragma once

#include <classlib/Exceptions.h>
#include <classlib/Time.h>
#include <classlib/Wnd.h>

// What a failed validation throws to end UpdateData; the user has already been told.
class PLATFORM_API CUserException : public CException {
    DECLARE_DYNAMIC(CUserException)
};

[[noreturn]] PLATFORM_API void AFXAPI AfxThrowUserException();

class PLATFORM_API CDataExchange {
public:
    CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate);

    BOOL m_bSaveAndValidate;
    CWnd* m_pDlgWnd;
    HWND m_hWndLastControl = nullptr;
    BOOL m_bEditLastControl = FALSE;

    // The control nIDC, remembered for validation that follows it; a missing control fails.
    HWND PrepareCtrl(int nIDC);
    HWND PrepareEditCtrl(int nIDC);
    // Puts the focus back on the last control (selecting an edit's text) and throws.
    [[noreturn]] void Fail();
};

PLATFORM_API void AFXAPI DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl);
PLATFORM_API void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, int& value);
PLATFORM_API void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, UINT& value);
PLATFORM_API void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, long& value);
PLATFORM_API void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, double& value);
PLATFORM_API void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, CString& value);
// 0 unchecked, 1 checked, 2 indeterminate.
PLATFORM_API void AFXAPI DDX_Check(CDataExchange* pDX, int nIDC, int& value);
// The index of the checked radio button in the group that starts at nIDC; -1 for none.
PLATFORM_API void AFXAPI DDX_Radio(CDataExchange* pDX, int nIDC, int& value);
PLATFORM_API void AFXAPI DDX_CBIndex(CDataExchange* pDX, int nIDC, int& index);
PLATFORM_API void AFXAPI DDX_CBString(CDataExchange* pDX, int nIDC, CString& value);
PLATFORM_API void AFXAPI DDX_LBIndex(CDataExchange* pDX, int nIDC, int& index);
// A date-time picker's value; a picker with no value (DTS_SHOWNONE) leaves the member as it was.
PLATFORM_API void AFXAPI DDX_DateTimeCtrl(CDataExchange* pDX, int nIDC, CTime& value);

PLATFORM_API void AFXAPI DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal);
PLATFORM_API void AFXAPI DDV_MinMaxUInt(CDataExchange* pDX, UINT value, UINT minVal, UINT maxVal);
PLATFORM_API void AFXAPI DDV_MinMaxDouble(
    CDataExchange* pDX, const double& value, double minVal, double maxVal);
// Checks the length when saving; when filling, limits the edit control to nChars.
PLATFORM_API void AFXAPI DDV_MaxChars(CDataExchange* pDX, const CString& value, int nChars);
