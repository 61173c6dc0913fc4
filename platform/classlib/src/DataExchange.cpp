// Dialog data exchange and validation: parsing and formatting of control text, the button,
// list and combo exchanges, and the range and length checks with their messages.
#include <classlib/DataExchange.h>

#include <classlib/WinApp.h>

#include <win32/CommCtrl.h>
#include <win32/Input.h>

#include <cerrno>
#include <cfloat>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// The class library's own prompts; %1 and %2 take the limits.
constexpr const char* kParseInt = "Please enter an integer.";
constexpr const char* kParseUInt = "Please enter a positive integer.";
constexpr const char* kParseReal = "Please enter a number.";
constexpr const char* kIntRange = "Please enter an integer between %1 and %2.";
constexpr const char* kUIntRange = "Please enter a positive integer between %1 and %2.";
constexpr const char* kRealRange = "Please enter a number between %1 and %2.";
constexpr const char* kStringSize = "Please enter no more than %1 characters.";

std::string Substitute(const char* prompt, const std::string& first, const std::string& second = {})
{
    std::string text(prompt);
    if (const size_t at = text.find("%1"); at != std::string::npos)
        text.replace(at, 2, first);
    if (const size_t at = text.find("%2"); at != std::string::npos)
        text.replace(at, 2, second);
    return text;
}

[[noreturn]] void FailWith(CDataExchange* pDX, const std::string& prompt)
{
    AfxMessageBox(prompt.c_str(), MB_ICONEXCLAMATION);
    pDX->Fail();
}

CString WindowText(HWND hWnd)
{
    CString text;
    const int length = ::GetWindowTextLengthA(hWnd);
    const int copied = ::GetWindowTextA(hWnd, text.GetBuffer(length), length + 1);
    text.ReleaseBuffer(copied);
    return text;
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

// Whole-text parses: blanks around the number are allowed, anything else is not.
bool ParseLong(const char* text, long long& value)
{
    while (IsBlank(*text))
        ++text;
    char* end = nullptr;
    errno = 0;
    value = std::strtoll(text, &end, 10);
    if (end == text || errno == ERANGE)
        return false;
    while (IsBlank(*end))
        ++end;
    return *end == '\0';
}

bool ParseDouble(const char* text, double& value)
{
    while (IsBlank(*text))
        ++text;
    char* end = nullptr;
    errno = 0;
    value = std::strtod(text, &end);
    if (end == text || errno == ERANGE)
        return false;
    while (IsBlank(*end))
        ++end;
    return *end == '\0';
}

std::string FormatDouble(double value)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*g", DBL_DIG, value);
    return buffer;
}

void ExchangeInteger(
    CDataExchange* pDX, int nIDC, long long& value, long long minValue, long long maxValue, bool isUnsigned)
{
    HWND hWndCtrl = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        const CString text = WindowText(hWndCtrl);
        const char* first = text;
        while (IsBlank(*first))
            ++first;
        // An unsigned value takes no sign at all: "-0" is as wrong as "-1".
        long long parsed = 0;
        if ((isUnsigned && *first == '-') || !ParseLong(first, parsed) || parsed < minValue
            || parsed > maxValue)
            FailWith(pDX, isUnsigned ? kParseUInt : kParseInt);
        value = parsed;
    } else {
        ::SetWindowTextA(hWndCtrl, std::to_string(value).c_str());
    }
}

// The radio buttons of the group that starts at hWndFirst, in tab order.
template <class Visit>
void ForEachRadioInGroup(HWND hWndFirst, Visit visit)
{
    int index = 0;
    for (HWND hWnd = hWndFirst; hWnd; hWnd = ::GetWindow(hWnd, GW_HWNDNEXT)) {
        if (hWnd != hWndFirst && (::GetWindowLongA(hWnd, GWL_STYLE) & WS_GROUP))
            break;
        if (::SendMessageA(hWnd, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON)
            visit(hWnd, index++);
    }
}

} // namespace

IMPLEMENT_DYNAMIC(CUserException, CException)

void AFXAPI AfxThrowUserException()
{
    throw new CUserException;
}

CDataExchange::CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate)
    : m_bSaveAndValidate(bSaveAndValidate)
    , m_pDlgWnd(pDlgWnd)
{
}

HWND CDataExchange::PrepareCtrl(int nIDC)
{
    HWND hWndCtrl = ::GetDlgItem(m_pDlgWnd->m_hWnd, nIDC);
    m_hWndLastControl = hWndCtrl;
    m_bEditLastControl = FALSE;
    if (!hWndCtrl)
        Fail(); // a control the template does not have: nothing to exchange with
    return hWndCtrl;
}

HWND CDataExchange::PrepareEditCtrl(int nIDC)
{
    HWND hWndCtrl = PrepareCtrl(nIDC);
    m_bEditLastControl = TRUE;
    return hWndCtrl;
}

void CDataExchange::Fail()
{
    if (m_bSaveAndValidate && m_hWndLastControl) {
        ::SetFocus(m_hWndLastControl);
        if (m_bEditLastControl)
            ::SendMessageA(m_hWndLastControl, EM_SETSEL, 0, -1);
    }
    AfxThrowUserException();
}

void AFXAPI DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl)
{
    if (rControl.m_hWnd)
        return;
    HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
    if (!rControl.SubclassWindow(hWndCtrl))
        pDX->Fail();
}

void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, int& value)
{
    long long wide = value;
    ExchangeInteger(pDX, nIDC, wide, INT32_MIN, INT32_MAX, false);
    value = static_cast<int>(wide);
}

void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, long& value)
{
    // long is the platform's 32-bit LONG in every stored or shown form.
    long long wide = value;
    ExchangeInteger(pDX, nIDC, wide, INT32_MIN, INT32_MAX, false);
    value = static_cast<long>(wide);
}

void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, UINT& value)
{
    long long wide = value;
    ExchangeInteger(pDX, nIDC, wide, 0, UINT32_MAX, true);
    value = static_cast<UINT>(wide);
}

void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, double& value)
{
    HWND hWndCtrl = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        double parsed = 0;
        if (!ParseDouble(WindowText(hWndCtrl), parsed))
            FailWith(pDX, kParseReal);
        value = parsed;
    } else {
        ::SetWindowTextA(hWndCtrl, FormatDouble(value).c_str());
    }
}

void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, CString& value)
{
    HWND hWndCtrl = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        value = WindowText(hWndCtrl);
    else
        ::SetWindowTextA(hWndCtrl, value);
}

void AFXAPI DDX_Check(CDataExchange* pDX, int nIDC, int& value)
{
    HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        value = static_cast<int>(::SendMessageA(hWndCtrl, BM_GETCHECK, 0, 0));
    else
        ::SendMessageA(hWndCtrl, BM_SETCHECK, value >= 0 && value <= 2 ? static_cast<WPARAM>(value) : 0, 0);
}

void AFXAPI DDX_Radio(CDataExchange* pDX, int nIDC, int& value)
{
    HWND hWndFirst = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        value = -1;
        ForEachRadioInGroup(hWndFirst, [&](HWND hWnd, int index) {
            if (value < 0 && ::SendMessageA(hWnd, BM_GETCHECK, 0, 0) == BST_CHECKED)
                value = index;
        });
    } else {
        ForEachRadioInGroup(hWndFirst, [&](HWND hWnd, int index) {
            ::SendMessageA(hWnd, BM_SETCHECK, index == value ? BST_CHECKED : BST_UNCHECKED, 0);
        });
    }
}

void AFXAPI DDX_CBIndex(CDataExchange* pDX, int nIDC, int& index)
{
    HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        index = static_cast<int>(::SendMessageA(hWndCtrl, CB_GETCURSEL, 0, 0));
    else
        ::SendMessageA(hWndCtrl, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

void AFXAPI DDX_DateTimeCtrl(CDataExchange* pDX, int nIDC, CTime& value)
{
    HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
    SYSTEMTIME st {};
    if (pDX->m_bSaveAndValidate) {
        if (::SendMessageA(hWndCtrl, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&st)) == GDT_VALID)
            value = CTime(st);
    } else if (value.GetAsSystemTime(st)) {
        ::SendMessageA(hWndCtrl, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&st));
    }
}

void AFXAPI DDX_CBString(CDataExchange* pDX, int nIDC, CString& value)
{
    HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
    const bool dropDownList = (::GetWindowLongA(hWndCtrl, GWL_STYLE) & 0x3) == CBS_DROPDOWNLIST;
    if (pDX->m_bSaveAndValidate) {
        if (!dropDownList) {
            value = WindowText(hWndCtrl);
            return;
        }
        // A list without an edit field answers the selected item, or nothing.
        const auto index = static_cast<int>(::SendMessageA(hWndCtrl, CB_GETCURSEL, 0, 0));
        value.Empty();
        if (index < 0)
            return;
        const auto length
            = static_cast<int>(::SendMessageA(hWndCtrl, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0));
        if (length < 0)
            return;
        const auto copied = static_cast<int>(::SendMessageA(hWndCtrl, CB_GETLBTEXT,
            static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(value.GetBuffer(length))));
        value.ReleaseBuffer(copied < 0 ? 0 : copied);
    } else if (::SendMessageA(hWndCtrl, CB_SELECTSTRING, static_cast<WPARAM>(-1),
                   reinterpret_cast<LPARAM>(static_cast<LPCTSTR>(value)))
        == CB_ERR) {
        // Not in the list: an editable combo shows the text anyway.
        ::SetWindowTextA(hWndCtrl, value);
    }
}

void AFXAPI DDX_LBIndex(CDataExchange* pDX, int nIDC, int& index)
{
    HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        index = static_cast<int>(::SendMessageA(hWndCtrl, LB_GETCURSEL, 0, 0));
    else
        ::SendMessageA(hWndCtrl, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

void AFXAPI DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal)
{
    if (pDX->m_bSaveAndValidate && (value < minVal || value > maxVal))
        FailWith(pDX, Substitute(kIntRange, std::to_string(minVal), std::to_string(maxVal)));
}

void AFXAPI DDV_MinMaxUInt(CDataExchange* pDX, UINT value, UINT minVal, UINT maxVal)
{
    if (pDX->m_bSaveAndValidate && (value < minVal || value > maxVal))
        FailWith(pDX, Substitute(kUIntRange, std::to_string(minVal), std::to_string(maxVal)));
}

void AFXAPI DDV_MinMaxDouble(CDataExchange* pDX, const double& value, double minVal, double maxVal)
{
    if (pDX->m_bSaveAndValidate && !(value >= minVal && value <= maxVal))
        FailWith(pDX, Substitute(kRealRange, FormatDouble(minVal), FormatDouble(maxVal)));
}

void AFXAPI DDV_MaxChars(CDataExchange* pDX, const CString& value, int nChars)
{
    if (pDX->m_bSaveAndValidate) {
        if (value.GetLength() > nChars)
            FailWith(pDX, Substitute(kStringSize, std::to_string(nChars)));
    } else if (pDX->m_hWndLastControl && pDX->m_bEditLastControl) {
        ::SendMessageA(pDX->m_hWndLastControl, EM_LIMITTEXT, static_cast<WPARAM>(nChars), 0);
    }
}
